import QtQuick
import Uzeraz.Movie 1.0
import "Contract.js" as Contract
import "Theme.js" as Theme

// The message panel in the middle of the video area: the welcome panel until
// a file plays, the pause panel while paused, and the hint on entering full
// screen. Its panels are centred on its position.
Item {
    id: box
    objectName: "MsgBox"
    property var timeline
    property int hintFrames: 0
    readonly property string siteUrl: "https://www.tavrin-digital.com/uzeraz"

    x: 165
    y: 147
    state: "welcome"
    states: [
        State {
            name: "welcome"
        },
        State {
            name: "empty"
        },
        State {
            name: "hint"
        },
        State {
            name: "pause"
        }
    ]

    function onState(n) {
        if (n === Contract.Playing.Paused)
            box.state = "pause";
        else if (n !== Contract.Playing.NoFile)
            box.state = "empty";
    }
    Component.onCompleted: timeline.addStateListener(onState)

    function showHint() {
        box.state = "hint";
        box.hintFrames = 40;
    }
    // After the hint, or on leaving full screen before it ended: the panel
    // that the playing state calls for, so a paused picture keeps its pause
    // panel.
    function settle() {
        if (state === "hint" || state === "empty")
            state = timeline.playingState === Contract.Playing.Paused ? "pause" : "empty";
    }
    function showWelcome() {
        box.state = "welcome";
    }
    function tick() {
        if (state !== "hint")
            return;
        if (hintFrames > 0)
            hintFrames -= 1;
        if (hintFrames <= 0)
            settle();
    }

    WelcomePanel {
        objectName: "WelcomePanel"
        x: -width / 2
        y: -height / 2
        shown: box.state === "welcome"
        onOpenReleased: Movie.fscommand(Contract.Command.OpenFLV, "")
        onLinkActivated: Movie.openLink(box.siteUrl)
    }
    PausePanel {
        objectName: "PausePanel"
        x: -width / 2
        y: -height / 2
        shown: box.state === "pause"
        onResume: box.timeline.pausePlay()
    }
    Rectangle {
        objectName: "HintPanel"
        x: -width / 2
        y: -height / 2
        width: hint.implicitWidth + 28
        height: 32
        radius: 16
        color: "#cc000000"
        border.color: "#40ffffff"
        opacity: box.state === "hint" ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation {
                duration: 250
            }
        }
        Text {
            id: hint
            anchors.centerIn: parent
            text: "Press ESC to exit full screen mode"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
