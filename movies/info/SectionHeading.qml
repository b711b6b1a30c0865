import QtQuick
import "Theme.js" as Theme

Item {
    id: heading
    property string label
    width: parent ? parent.width : 280
    height: 19

    Text {
        id: caption
        objectName: "heading_" + heading.label
        x: 11
        anchors.verticalCenter: parent.verticalCenter
        text: heading.label
        color: Theme.heading
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.bold: true
    }
    Rectangle {
        x: caption.x + caption.implicitWidth + 8
        width: heading.width - x - 10
        height: 1
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.rule
    }
}
