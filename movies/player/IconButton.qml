import QtQuick
import "Theme.js" as Theme

// A flat button with an icon or a label: a soft highlight on hover, a darker
// one while pressed.
Item {
    id: button
    property string icon: ""
    property string label: ""
    property color color: Theme.text
    property color hoverColor: Theme.hover
    property color pressedColor: Theme.pressed
    property real iconSize: 14
    property real radius: 4
    // What the tooltip says; none when empty.
    property string tip: ""
    readonly property bool hovered: area.containsMouse
    readonly property bool down: area.pressed
    signal pressed
    signal released
    signal clicked

    implicitWidth: label ? caption.implicitWidth + 12 : 22
    implicitHeight: 20

    Rectangle {
        anchors.fill: parent
        radius: button.radius
        color: button.down ? button.pressedColor : button.hovered ? button.hoverColor : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: 120
            }
        }
    }
    Icon {
        visible: button.icon !== ""
        anchors.centerIn: parent
        width: button.iconSize
        height: button.iconSize
        name: button.icon
        color: button.color
    }
    Text {
        id: caption
        visible: button.label !== ""
        anchors.centerIn: parent
        text: button.label
        color: button.color
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.bold: true
    }
    Tip {
        target: button
        text: button.tip
        hovered: area.containsMouse
        pressed: area.pressed
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: button.pressed()
        onReleased: button.released()
        onClicked: button.clicked()
    }
}
