import QtQuick
import Uzeraz.Movie 1.0
import "Contract.js" as Contract
import "Theme.js" as Theme

// What the play-tools bar draws; rebuilt each time the bar comes back.
Item {
    id: tools
    property var timeline
    property bool dragging: false
    property real lastSeekX: NaN
    readonly property bool previewShown: progress.previewShown
    readonly property bool fileOpen: timeline ? timeline.playingState >= Contract.Playing.Playing : false

    function tick() {
        if (!fileOpen) {
            // Nothing open (or a file that could not be played): an empty bar.
            progress.played = 0;
            progress.loaded = 0;
            return;
        }
        progress.played = Number(_root.PlayingPosition) || 0;
        progress.loaded = Number(_root.DownloadPosition) || 0;
        if (!dragging)
            dragDot.x = progress.width * progress.played / 100 + 44.5;
    }

    function seekTo(ux) {
        dragDot.x = Math.min(Math.max(progress.width * ux / 300 + 44.5, 44.5), progress.width + 40);
        if (ux !== lastSeekX) {
            lastSeekX = ux;
            timeline.movieLocation(Math.min(Math.max(ux / 300, 0), 1));
        }
    }

    PlayPauseButton {
        x: 4
        y: 4.5
        timeline: tools.timeline
    }
    ProgressBar {
        id: progress
        x: 44.5
        y: 7.5
        width: tools.width - 50
        duration: tools.fileOpen ? tools.timeline.durationSeconds : 0
        loopStart: tools.fileOpen ? tools.timeline.loopStart : -1
        loopEnd: tools.fileOpen ? tools.timeline.loopEnd : -1
        previewSource: tools.fileOpen ? tools.timeline.previewSource : ""
        onPreviewWanted: seconds => {
            if (tools.fileOpen)
                tools.timeline.wantPreview(seconds);
        }
        chapters: tools.fileOpen ? tools.timeline.chapters : []
        clipStart: tools.fileOpen ? tools.timeline.clipStart : -1
        clipEnd: tools.fileOpen ? tools.timeline.clipEnd : -1
        onSeekPressed: ux => {
            if (!tools.fileOpen)
                return;
            tools.dragging = true;
            tools.lastSeekX = NaN;
            tools.seekTo(ux);
        }
        onSeekMoved: ux => {
            if (tools.dragging)
                tools.seekTo(ux);
        }
        onSeekReleased: tools.dragging = false
    }
    // The seek knob; its x is its centre, in the bar's coordinates.
    Item {
        id: dragDot
        objectName: "DragDot"
        x: 44.5
        y: 10
        visible: tools.fileOpen
        Rectangle {
            readonly property bool big: tools.fileOpen && (progress.hovered || tools.dragging)
            x: -width / 2
            y: -height / 2
            width: big ? 13 : 9
            height: width
            radius: width / 2
            color: "white"
            border.color: Theme.accent
            border.width: 2
            Behavior on width {
                NumberAnimation {
                    duration: 120
                    easing.type: Easing.OutQuad
                }
            }
        }
    }
    Text {
        objectName: "PositionField"
        x: 44
        y: 18
        // Up to the open button: a time however long never runs over it.
        width: Math.max(0, tools.width - 110 - 4 - x)
        height: 19
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        text: tools.timeline.positionText
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
    IconButton {
        objectName: "OpenBut"
        x: tools.width - 110
        y: 18
        width: 22
        height: 19
        icon: "open"
        tip: "Open (Ctrl+O)"
        onReleased: Movie.fscommand(Contract.Command.OpenFLV, "")
    }
    IconButton {
        id: muteBut
        objectName: "MuteBut"
        property bool muted: tools.timeline.muted
        // Silent either way: muted, or the volume at 0.
        readonly property bool silent: muted || tools.timeline.lastVolume <= 0
        x: tools.width - 83
        y: 18
        width: 22
        height: 19
        icon: silent ? "muted" : "sound"
        color: silent ? Theme.textDim : Theme.text
        tip: muted ? "Unmute" : "Mute"
        function showMute(m) {
            muted = m === true;
        }
        Component.onCompleted: tools.timeline.setMuteLook = showMute
        Component.onDestruction: {
            if (tools.timeline.setMuteLook === showMute)
                tools.timeline.setMuteLook = undefined;
        }
        onClicked: tools.timeline.mute()
    }
    VolumeSlider {
        x: tools.width - 57
        y: 18
        timeline: tools.timeline
    }
}
