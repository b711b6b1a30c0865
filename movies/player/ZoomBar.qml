import QtQuick
import "Contract.js" as Contract
import "Theme.js" as Theme

// 100 %, 200 %, full screen and the zoom field. Shown for showDelay frames
// after each pointer move over the video, then faded out.
Item {
    id: bar
    objectName: "ZoomBar"
    property var timeline
    property int showDelay: 0
    readonly property int fadeFrames: 10

    x: 5
    y: Theme.captionBarHeight
    width: row.width + 8
    height: 26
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

    function show() {
        if (Number(_root[Contract.Variable.PlayingState]) === Contract.Playing.NoFile)
            return;
        // Sound alone has no picture to zoom.
        if (bar.timeline && bar.timeline.audioOnly)
            return;
        bar.state = "shown";
        bar.opacity = 1;
        bar.showDelay = 90;
    }

    function hide() {
        bar.state = "hidden";
        bar.opacity = 0;
        bar.showDelay = 0;
    }

    function tick() {
        if (state === "shown") {
            if (showDelay > 0)
                showDelay -= 1;
            if (showDelay <= 0)
                state = "fading";
        } else if (state === "fading") {
            bar.opacity = Math.max(0, bar.opacity - 1 / fadeFrames);
            if (bar.opacity <= 0)
                state = "hidden";
        }
    }

    Rectangle {
        x: 4
        y: 4
        width: row.width
        height: 22
        radius: 6
        color: Theme.panelTranslucent
        border.color: Theme.rule
    }
    Row {
        id: row
        x: 4
        y: 4
        height: 22
        leftPadding: 3
        rightPadding: 6
        spacing: 1
        IconButton {
            objectName: "Zoom100But"
            y: 1
            label: "100%"
            tip: "100% (Alt+2)"
            onClicked: bar.timeline.setZoomRate(Contract.Zoom.Actual)
        }
        IconButton {
            objectName: "Zoom200But"
            y: 1
            label: "200%"
            tip: "200% (Alt+3)"
            onClicked: bar.timeline.setZoomRate(Contract.Zoom.Double)
        }
        IconButton {
            objectName: "FullScreenBut"
            y: 1
            icon: "fullscreen"
            iconSize: 12
            tip: "Full Screen (Alt+Enter)"
            onClicked: bar.timeline.setZoomRate(Contract.Command.FullScreen)
        }
        Rectangle {
            y: 5
            width: 1
            height: 12
            color: Theme.track
        }
        Text {
            objectName: "ZoomField"
            height: 22
            leftPadding: 6
            verticalAlignment: Text.AlignVCenter
            text: bar.timeline.zoomText
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
}
