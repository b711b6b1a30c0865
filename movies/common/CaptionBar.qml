import QtQuick
import "Theme.js" as Theme

// Full-width caption bar, Theme.captionBarHeight high, with its title and close button;
// the window is dragged by it. Frame 1 is the active look, frame 2 the
// inactive one.
Item {
    id: bar
    objectName: "CaptionBar"
    property int frame: 1
    property string title
    // Each window puts its close button at its own place.
    property alias closeButton: closeBut
    height: Theme.captionBarHeight

    Rectangle {
        anchors.fill: parent
        color: bar.frame === 1 ? Theme.captionActive : Theme.captionInactive
        Behavior on color { ColorAnimation { duration: 150 } }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: bar.frame === 1 ? Theme.captionLine : Theme.rule
        }
    }
    Text {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        color: bar.frame === 1 ? Theme.text : Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
    }
    CloseButton {
        id: closeBut
        objectName: "CloseBut"
        dimmed: bar.frame !== 1
    }
}
