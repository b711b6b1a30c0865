import QtQuick
import "Theme.js" as Theme

// A page tab in the caption bar; a tab that is not current changes the page on release.
Item {
    id: tab
    property string label
    property bool current: false
    signal activated
    width: caption.implicitWidth + 18
    height: 19

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: tab.current ? Theme.accent : (area.pressed ? Theme.pressed : (area.containsMouse ? Theme.hover : "transparent"))
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    Text {
        id: caption
        anchors.centerIn: parent
        text: tab.label
        color: tab.current ? "white" : Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onReleased: if (!tab.current && containsMouse) tab.activated()
    }
}
