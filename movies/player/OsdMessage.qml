import QtQuick
import "Theme.js" as Theme

// A short message over the picture saying what a key or command just did
// (volume, seek target, speed, pause, ...): shown at once, held for
// holdFrames, then faded out over fadeFrames. Driven by the frame clock.
Item {
    id: osd
    objectName: "OsdMessage"
    property string text: ""
    property int holdFrames: 0
    readonly property int holdFor: 30 // about a second at 30 frames a second
    readonly property int fadeFrames: 10

    width: panel.width
    height: panel.height
    opacity: 0
    visible: opacity > 0
    state: "hidden"
    states: [
        State {
            name: "hidden"
        },
        State {
            name: "shown"
        },
        State {
            name: "fading"
        }
    ]

    function show(message) {
        osd.text = message;
        osd.opacity = 1;
        osd.holdFrames = holdFor;
        osd.state = "shown";
    }

    // Gone at once, as when a new file opens.
    function clear() {
        osd.text = "";
        osd.opacity = 0;
        osd.holdFrames = 0;
        osd.state = "hidden";
    }

    function tick() {
        if (state === "shown") {
            if (holdFrames > 0)
                holdFrames -= 1;
            if (holdFrames <= 0)
                state = "fading";
        } else if (state === "fading") {
            osd.opacity = Math.max(0, osd.opacity - 1 / fadeFrames);
            if (osd.opacity <= 0)
                state = "hidden";
        }
    }

    Rectangle {
        id: panel
        objectName: "OsdPanel"
        width: label.implicitWidth + 24
        height: 30
        radius: 6
        color: Theme.osdBackground
        border.color: Theme.rule
        Rectangle {
            // The accent stripe marks the panel as the player's own.
            x: 0
            y: 6
            width: 3
            height: parent.height - 12
            radius: 1.5
            color: Theme.accent
        }
        Text {
            id: label
            objectName: "OsdText"
            x: 13
            anchors.verticalCenter: parent.verticalCenter
            text: osd.text
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
    }
}
