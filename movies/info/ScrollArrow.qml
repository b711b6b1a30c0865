import QtQuick
import "Theme.js" as Theme

// Up or down button of the scroll track; acts on a release over it, as the
// tabs do, so a press dragged off it does nothing.
Item {
    id: arrow
    property bool up: true
    signal activated
    width: 16
    height: 15

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: area.pressed ? Theme.pressed : (area.containsMouse ? Theme.hover : "#2a3039")
    }
    Text {
        anchors.centerIn: parent
        text: arrow.up ? "\u25B2" : "\u25BC"
        color: area.containsMouse ? Theme.text : Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 8
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onReleased: if (containsMouse) arrow.activated()
    }
}
