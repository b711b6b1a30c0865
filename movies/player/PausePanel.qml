import QtQuick
import "Theme.js" as Theme

// Shown while paused; its button resumes.
Item {
    id: panel
    property bool shown: false
    signal resume

    width: 120
    height: 96
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity {
        NumberAnimation {
            duration: 200
        }
    }

    Rectangle {
        objectName: "PauseBut"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 60
        height: 60
        radius: 30
        color: area.pressed ? "#e0000000" : area.containsMouse ? "#c01d2128" : "#a0000000"
        border.color: area.containsMouse ? Theme.accentHover : "#80ffffff"
        border.width: 2
        scale: area.pressed ? 0.95 : 1
        Behavior on color {
            ColorAnimation {
                duration: 120
            }
        }
        Icon {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 2
            width: 26
            height: 26
            name: "play"
            color: "white"
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            onClicked: panel.resume()
        }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 70
        width: label.implicitWidth + 20
        height: 22
        radius: 11
        color: "#b0000000"
        Text {
            id: label
            anchors.centerIn: parent
            text: "Paused"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
        }
    }
}
