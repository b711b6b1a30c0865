import QtQuick
import "Theme.js" as Theme

// A button's tooltip: shown when the pointer has rested on `target` for a
// moment, drawn over the whole stage (above the button when there is room,
// below it otherwise), and gone when the pointer leaves or presses.
Item {
    id: tip
    objectName: "Tip"
    property Item target
    property string text: ""
    property bool hovered: false
    property bool pressed: false
    readonly property bool shown: timer.fired && hovered && !pressed && text !== ""
    readonly property int delay: 600

    // Over everything the stage draws.
    parent: target && target.Window.window ? target.Window.window.contentItem : null
    z: 1000
    width: label.implicitWidth + 14
    height: 20
    visible: shown

    onHoveredChanged: {
        timer.fired = false;
        if (hovered)
            timer.restart();
        else
            timer.stop();
    }
    onPressedChanged: if (pressed) timer.stop()
    onShownChanged: if (shown) place()

    function place() {
        if (!target || !parent)
            return;
        var p = target.mapToItem(parent, target.width / 2, 0);
        var x = p.x - width / 2;
        tip.x = Math.max(2, Math.min(x, parent.width - width - 2));
        var above = p.y - height - 4;
        tip.y = above >= 2 ? above : p.y + target.height + 4;
    }

    Timer {
        id: timer
        property bool fired: false
        interval: tip.delay
        onTriggered: fired = true
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Theme.panel
        border.color: Theme.rule
    }
    Text {
        id: label
        objectName: "TipText"
        anchors.centerIn: parent
        text: tip.text
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
}
