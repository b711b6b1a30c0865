import QtQuick
import "Theme.js" as Theme

// What shows in the picture's place while a file plays sound alone: its
// name, and what the sound is.
Item {
    id: view
    objectName: "AudioView"
    property string name: ""
    property string description: ""

    Column {
        anchors.centerIn: parent
        width: parent.width - 20
        spacing: 8
        // A speaker of two arcs, in the accent colour.
        Canvas {
            id: speaker
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 40
            onPaint: {
                var c = getContext("2d");
                c.reset();
                c.fillStyle = Theme.accent;
                c.beginPath();
                c.moveTo(4, 14);
                c.lineTo(12, 14);
                c.lineTo(22, 5);
                c.lineTo(22, 35);
                c.lineTo(12, 26);
                c.lineTo(4, 26);
                c.closePath();
                c.fill();
                c.strokeStyle = Theme.accent;
                c.lineWidth = 2.5;
                c.beginPath();
                c.arc(22, 20, 9, -Math.PI / 4, Math.PI / 4);
                c.stroke();
                c.beginPath();
                c.arc(22, 20, 16, -Math.PI / 4, Math.PI / 4);
                c.stroke();
            }
        }
        Text {
            objectName: "AudioName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            text: view.name
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
        Text {
            objectName: "AudioDescription"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: view.description
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
}
