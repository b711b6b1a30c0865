import QtQuick
import "Theme.js" as Theme

// Up or down button of the scroll track; acts on release.
Item {
    id: arrow
    property bool up: true
    signal activated
    width: 16
    height: 15

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: area.pressed ? Theme.pressed : (area.containsMouse ? Theme.hover : Theme.panel)
    }
    Canvas {
        anchors.fill: parent
        property bool pointUp: arrow.up
        property color ink: area.containsMouse ? Theme.text : Theme.textDim
        onInkChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d");
            ctx.reset();
            ctx.fillStyle = ink;
            ctx.beginPath();
            if (pointUp) {
                ctx.moveTo(4, 10); ctx.lineTo(12, 10); ctx.lineTo(8, 5);
            } else {
                ctx.moveTo(4, 5); ctx.lineTo(12, 5); ctx.lineTo(8, 10);
            }
            ctx.closePath();
            ctx.fill();
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onReleased: arrow.activated()
    }
}
