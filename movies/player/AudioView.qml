import QtQuick
import "PlayerLogic.js" as Logic
import "Theme.js" as Theme

// What shows in the picture's place while a file plays sound alone: its
// name, what the sound is, and a level meter of a bar a channel.
Item {
    id: view
    objectName: "AudioView"
    property string name: ""
    property string description: ""
    // The sound's channels, and their levels now ({peak, rms} in dB of full
    // scale, a channel each; empty while nothing is heard).
    property int channels: 1
    property var levels: []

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
        Item {
            width: 1
            height: 6
        }
        // The meter: the loudness (RMS) as a filled bar, the peak as a line
        // beyond it, over 60 dB.
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            Repeater {
                model: Math.max(1, Math.min(view.channels, 8))
                Row {
                    id: channelRow
                    required property int index
                    readonly property var level: index < view.levels.length ? view.levels[index] : null
                    spacing: 6
                    Text {
                        width: 10
                        visible: view.channels === 2
                        anchors.verticalCenter: parent.verticalCenter
                        text: channelRow.index === 0 ? "L" : "R"
                        color: Theme.textDim
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                    }
                    Rectangle {
                        objectName: "LevelTrack" + channelRow.index
                        width: Math.min(200, view.width - 60)
                        height: 8
                        radius: 2
                        color: Theme.track
                        Rectangle {
                            objectName: "LevelBar" + channelRow.index
                            width: parent.width * Logic.meterShare(channelRow.level ? channelRow.level.rms : undefined)
                            height: parent.height
                            radius: 2
                            color: Theme.accent
                        }
                        Rectangle {
                            objectName: "LevelPeak" + channelRow.index
                            readonly property real share:
                                Logic.meterShare(channelRow.level ? channelRow.level.peak : undefined)
                            visible: share > 0
                            x: Math.min(parent.width - width, parent.width * share)
                            width: 2
                            height: parent.height
                            color: share > 0.95 ? Theme.danger : Theme.text
                        }
                    }
                }
            }
        }
    }
}
