import QtQuick
import "Theme.js" as Theme

// How to open a file, an open button and the maker's web site.
Item {
    id: panel
    property bool shown: true
    signal openReleased
    signal linkActivated

    width: 320
    height: 240
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity {
        NumberAnimation {
            duration: 250
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 8
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            Rectangle {
                anchors.fill: parent
                radius: 26
                color: "transparent"
                border.color: Theme.accent
                border.width: 2
            }
            Icon {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 2
                width: 24
                height: 24
                name: "play"
                color: Theme.accent
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tavrin ZAZ Uzeraz"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.2
            text: "Double-click an FLV file, press Ctrl+O,\nuse the open button below or\ndrag a file onto this window."
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
        Item {
            width: 1
            height: 2
        }
        Rectangle {
            objectName: "WelcomeOpenBut"
            anchors.horizontalCenter: parent.horizontalCenter
            width: openLabel.implicitWidth + 36
            height: 28
            radius: 14
            color: openArea.pressed ? Qt.darker(Theme.accent, 1.25) : openArea.containsMouse ? Theme.accentHover : Theme.accent
            Behavior on color {
                ColorAnimation {
                    duration: 120
                }
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "open"
                    color: "white"
                }
                Text {
                    id: openLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Open FLV file"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }
            }
            MouseArea {
                id: openArea
                anchors.fill: parent
                hoverEnabled: true
                onReleased: mouse => {
                    if (containsMouse)
                        panel.openReleased();
                }
            }
        }
        Text {
            objectName: "WelcomeLink"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "www.tavrin-digital.com"
            color: linkArea.containsMouse ? Theme.accentHover : Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.underline: linkArea.containsMouse
            MouseArea {
                id: linkArea
                anchors.fill: parent
                anchors.margins: -3
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: panel.linkActivated()
            }
        }
    }
}
