import QtQuick
import "Theme.js" as Theme
import "PlayerLogic.js" as Logic

// The seek bar: 300 units wide in its own terms, stretched to its layout
// width; the played part over the loaded part over the track.
Item {
    id: bar
    objectName: "ProgressBar"
    property real played: 0
    property real loaded: 0
    property bool hovered: area.containsMouse
    readonly property real unitWidth: 300
    // Seconds the whole bar stands for; 0 while unknown (no time is shown).
    property real duration: 0
    // The A-B loop's ends in seconds, -1 where not set: A alone is a mark,
    // A and B the span between them.
    property real loopStart: -1
    property real loopEnd: -1
    // The picture over the hover time (a file URL, "" none) and the asking
    // for it: once each time the pointer comes to rest over another second.
    property string previewSource: ""
    signal previewWanted(real seconds)
    readonly property bool previewShown: preview.visible
    // The file's chapters ({time, name}, seconds), a tick each.
    property var chapters: []
    // The clip's ends in seconds, -1 where not set: it runs from the start,
    // or to the end, of the file then.
    property real clipStart: -1
    property real clipEnd: -1
    // x of the press or move in the bar's own units.
    signal seekPressed(real x)
    signal seekMoved(real x)
    signal seekReleased

    width: 300
    height: 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.track
    }
    Rectangle {
        id: btBar
        objectName: "btBar"
        width: bar.width * Math.min(Math.max(bar.loaded, 0), 100) / 100
        height: bar.height
        radius: height / 2
        color: Theme.loaded
    }
    Rectangle {
        id: ptBar
        objectName: "ptBar"
        width: bar.width * Math.min(Math.max(bar.played, 0), 100) / 100
        height: bar.height
        radius: height / 2
        color: area.containsMouse ? Theme.accentHover : Theme.accent
    }
    // The clip under the loop's outline: a band over the track.
    Rectangle {
        id: clipSpan
        objectName: "ClipSpan"
        readonly property real from: bar.clipStart >= 0 ? bar.clipStart : 0
        readonly property real to: bar.clipEnd >= 0 ? bar.clipEnd : bar.duration
        visible: bar.duration > 0 && (bar.clipStart >= 0 || bar.clipEnd >= 0)
        x: bar.width * Math.min(from / bar.duration, 1)
        y: -2
        width: Math.max(2, bar.width * (Math.min(to, bar.duration) - from) / bar.duration)
        height: bar.height + 4
        radius: 2
        color: Theme.clip
        opacity: 0.55
    }
    // The chapters: a tick above and below the track at each.
    Repeater {
        model: bar.duration > 0 ? bar.chapters : []
        delegate: Rectangle {
            objectName: "ChapterTick"
            required property var modelData
            visible: modelData.time <= bar.duration
            x: Math.round(bar.width * Math.min(modelData.time / bar.duration, 1) - width / 2)
            y: -3
            width: 2
            height: bar.height + 6
            color: Theme.text
        }
    }
    Rectangle {
        id: loopSpan
        objectName: "LoopSpan"
        readonly property bool hasEnd: bar.loopEnd >= 0
        visible: bar.duration > 0 && bar.loopStart >= 0
        x: bar.width * Math.min(bar.loopStart / bar.duration, 1) - (hasEnd ? 0 : 1.5)
        y: -3
        width: hasEnd ? Math.max(3, bar.width * (bar.loopEnd - bar.loopStart) / bar.duration) : 3
        height: bar.height + 6
        radius: 1.5
        color: "transparent"
        border.color: Theme.heading
        border.width: 1.5
    }
    // The time under the pointer, above the bar.
    Rectangle {
        id: hoverTime
        objectName: "HoverTime"
        readonly property real at: Logic.timeAtBar(area.mouseX * bar.unitWidth / bar.width,
                                                   bar.duration)
        visible: area.containsMouse && bar.duration > 0
        x: Math.max(-40, Math.min(area.mouseX - width / 2, bar.width - width + 40))
        y: -30
        width: hoverLabel.implicitWidth + 12
        height: 18
        radius: 4
        color: Theme.panel
        border.color: Theme.rule
        Text {
            id: hoverLabel
            objectName: "HoverTimeText"
            anchors.centerIn: parent
            text: Logic.hoverText(hoverTime.at, bar.chapters)
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
    // The key frame nearest the hover time, about 160 pixels wide, above
    // the time; it shows once the host has made it, the bar never waits.
    Rectangle {
        id: preview
        objectName: "SeekPreview"
        visible: hoverTime.visible && previewImage.status === Image.Ready && bar.previewSource !== ""
        width: previewImage.paintedWidth + 4
        height: previewImage.paintedHeight + 4
        x: Math.max(-40, Math.min(area.mouseX - width / 2, bar.width - width + 40))
        y: hoverTime.y - height - 4
        radius: 3
        color: Theme.panel
        border.color: Theme.rule
        Image {
            id: previewImage
            objectName: "SeekPreviewImage"
            x: 2
            y: 2
            width: 160
            height: 120
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            source: bar.previewSource
        }
    }
    Timer {
        id: previewRest
        interval: 60
        onTriggered: bar.previewWanted(hoverTime.at)
    }
    property int lastPreviewSecond: -1
    function askPreview() {
        if (!hoverTime.visible) {
            lastPreviewSecond = -1;
            previewRest.stop();
        } else if (Math.floor(hoverTime.at) !== lastPreviewSecond) {
            lastPreviewSecond = Math.floor(hoverTime.at);
            previewRest.restart();
        }
    }
    Connections {
        target: hoverTime
        function onAtChanged() { bar.askPreview(); }
        function onVisibleChanged() { bar.askPreview(); }
    }
    MouseArea {
        id: area
        // Taller than the bar so that it is easy to hit.
        y: -6
        width: bar.width
        height: bar.height + 12
        hoverEnabled: true
        onPressed: mouse => bar.seekPressed(mouse.x * bar.unitWidth / bar.width)
        onPositionChanged: mouse => {
            if (pressed)
                bar.seekMoved(mouse.x * bar.unitWidth / bar.width);
        }
        onReleased: bar.seekReleased()
    }
}
