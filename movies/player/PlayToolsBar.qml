import QtQuick
import Uzeraz.Movie 1.0
import "Theme.js" as Theme

// Play/pause, the seek bar with its knob, the time, open, mute and volume.
// Windowed it sits on the window's backdrop; in full screen it floats with its
// own background, counts down showDelay frames, fades, and is then gone
// (nothing drawn, pointer hidden) until the pointer brings it back.
Item {
    id: bar
    objectName: "PlayToolsBar"
    property var timeline
    property int showDelay: 0
    property bool background: false
    readonly property int fadeFrames: 10
    // The seek bar's preview reaches up over the video area: while it shows,
    // the bar is above the panels there (pause, messages), since the
    // pointer is on it.
    readonly property bool previewShown: content.item ? content.item.previewShown : false
    z: previewShown ? 1 : 0

    x: 5
    y: 268
    width: 320
    height: Theme.playToolsBarHeight
    state: "windowed"
    states: [
        State {
            name: "windowed"
        },
        State {
            name: "fullShown"
        },
        State {
            name: "fading"
        },
        State {
            name: "gone"
        }
    ]

    function place(t) {
        bar.x = t.x;
        bar.y = t.y;
        bar.width = t.width;
        bar.background = t.background;
    }

    function show(fullScreen) {
        Mouse.show();
        bar.opacity = 1;
        if (fullScreen) {
            bar.state = "fullShown";
            bar.showDelay = 150;
        } else {
            bar.state = "windowed";
        }
    }

    function tick() {
        if (state === "fullShown") {
            if (showDelay > 0)
                showDelay -= 1;
            if (showDelay <= 0)
                state = "fading";
        } else if (state === "fading") {
            bar.opacity = Math.max(0, bar.opacity - 1 / fadeFrames);
            if (bar.opacity <= 0) {
                state = "gone";
                Mouse.hide();
            }
        }
        if (content.item)
            content.item.tick();
    }

    Rectangle {
        objectName: "bg"
        anchors.fill: parent
        visible: bar.background && bar.state !== "gone"
        radius: 8
        color: Theme.panel
        border.color: Theme.rule
        // Square bottom corners: the bar sits on the screen's edge.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 8
            color: Theme.panel
        }
    }
    Loader {
        id: content
        anchors.fill: parent
        active: bar.state !== "gone"
        sourceComponent: PlayToolsContent {
            timeline: bar.timeline
        }
    }
}
