import QtQuick
import Uzeraz.Movie 1.0
import "PlayerLogic.js" as Logic
import "Theme.js" as Theme

// The player window's face and its playback engine. The main timeline's
// variables live in _root, where the host reads and writes them; everything
// else the host asks for arrives through the callbacks registered below.
Stage {
    id: timeline
    declaredWidth: 330
    declaredHeight: 306
    frameRate: 30

    // Functions called with every new playing state, in the order they came.
    property var stateListener: []
    // Provided by the volume slider and the mute button while they exist.
    property var getMCVolume
    property var setMCVolume
    property var setMuteLook
    // The volume last applied while not muted: what a slider that comes back
    // shows and what unmuting restores when the slider is gone.
    property real lastVolume: 100
    // From an open until the new stream starts, the picture on the video
    // object may still be the previous file's.
    property bool waitingForPicture: false
    property bool muted: false
    // PlayingState for bindings.
    property int playingState: -1
    // What the caption, time and zoom fields show; set together with their
    // variables, which start undefined.
    property string captionText: Logic.CaptionText
    property string positionText: "No Video"
    property string zoomText: "100%"

    function num(v) {
        var n = Number(v);
        return isNaN(n) ? 0 : n;
    }
    // The duration in seconds, or undefined while it is not known.
    function knownDuration() {
        var d = _root.videoDuration;
        if (d === undefined || d === null || d === "")
            return undefined;
        d = Number(d);
        return isFinite(d) && d > 0 ? d : undefined;
    }

    function addStateListener(fn) {
        stateListener.push(fn);
    }
    function removeStateListener(fn) {
        var i = stateListener.indexOf(fn);
        if (i >= 0)
            stateListener.splice(i, 1);
    }
    function changeState(n) {
        _root.PlayingState = n;
        playingState = n;
        var listeners = stateListener.slice();
        for (var i = 0; i < listeners.length; ++i)
            listeners[i](n);
        return n;
    }

    function openFLV(path) {
        ns.close();
        // A file without pictures must not keep showing the previous file's last one.
        tvvideo.clear();
        ns.play(String(path));
        _root.videoWidth = 0;
        _root.videoHeight = 0;
        // A new file never inherits the previous file's length.
        _root.videoDuration = undefined;
        waitingForPicture = true;
        _root.videoName = captionText = Logic.captionFor(path);
    }

    function onStreamStatus(info) {
        for (var key in info) {
            var text = String(info[key]);
            if (key === "code")
                Movie.fscommand("onStatus", text);
            if (text.indexOf("Start") >= 0) {
                waitingForPicture = false;
                changeState(1);
            }
            if (text.indexOf("Stop") >= 0) {
                pausePlay();
                movieLocation(0);
            }
        }
    }

    function onStreamMetaData(info) {
        for (var key in info) {
            var value = info[key];
            if (key === "duration") {
                _root.videoDuration = value;
                Movie.fscommand("onDuration", String(value));
            }
            if (value !== null && (typeof value === "object" || typeof value === "function"))
                continue;
            Movie.fscommand("onMetaInfo", key + " = " + String(value));
        }
    }

    function pausePlay() {
        var state = num(_root.PlayingState);
        if (state === 1) {
            ns.pause();
            return changeState(2);
        }
        if (state === 2) {
            ns.resume();
            return changeState(1);
        }
        return undefined;
    }

    function movieSeeking(steps) {
        var d = knownDuration();
        if (d === undefined)
            return;
        ns.seek(Math.min(Math.max(ns.time + Number(steps), 0), d));
    }
    function movieLocation(fraction) {
        var d = knownDuration();
        if (d !== undefined)
            ns.seek(fraction * d);
    }

    function resetLayout() {
        var fullScreen = num(_root.isFullScreen) !== 0;
        var l = Logic.layout(width, height, fullScreen, num(_root.AspectRatio),
                             num(_root.videoWidth), num(_root.videoHeight),
                             num(_root.CaptionBarHeight), num(_root.PlayToolsBarHeight));
        background.width = l.background.width;
        background.height = l.background.height;
        background.opacity = l.background.opacity;
        zoomBar.y = l.zoomY;
        if (fullScreen)
            msgBox.showHint();
        captionBar.state = fullScreen ? "Hide" : "Show";
        resizeBar.state = fullScreen ? "Hide" : "Show";
        captionBar.resize(l.caption);
        tvvideo.x = l.video.x;
        tvvideo.y = l.video.y;
        tvvideo.width = l.video.width;
        tvvideo.height = l.video.height;
        msgBox.x = l.msgBox.x;
        msgBox.y = l.msgBox.y;
        playToolsBar.place(l.tools);
        playToolsBar.show(fullScreen);
        resizeBar.x = l.grip.x;
        resizeBar.y = l.grip.y;
        zoomBar.show();
        if (l.zoomRate !== undefined)
            _root.ZoomRate = zoomText = l.zoomRate;
    }

    function setZoomRate(rate) {
        // The zoom bar's full-screen button passes its command by name.
        if (typeof rate === "string") {
            Movie.fscommand(rate, "");
            return;
        }
        var size = Logic.zoomSize(Number(rate), num(_root.videoWidth), num(_root.videoHeight),
                                  num(_root.AspectRatio), num(_root.CaptionBarHeight),
                                  num(_root.PlayToolsBarHeight));
        Movie.fscommand("SetZoom", size.width + "x" + size.height);
    }

    function currentSoundVolume() {
        return lastVolume;
    }
    function setVolume(v) {
        lastVolume = v;
        snd.volume = muted ? 0 : v;
    }
    function volumeChanging(arg) {
        var from = getMCVolume ? getMCVolume() : (muted ? lastVolume : snd.volume);
        var v = Logic.volumeStep(from, arg);
        if (setMCVolume)
            setMCVolume(v);
        setVolume(v);
        return v;
    }
    function mute() {
        muted = !muted;
        _root.isMuting = muted;
        if (setMuteLook)
            setMuteLook(muted);
        setVolume(getMCVolume ? getMCVolume() : lastVolume);
    }

    function ptInRect(x, y) {
        if (resizeBar.visible && resizeBar.hit(x, y))
            return 2;
        if (captionBar.visible && captionBar.hit(x, y))
            return 1;
        return 0;
    }

    function setWindowActive(flag) {
        captionBar.active = num(flag) !== 0;
    }

    function appMessage(msg) {
        if (msg === "show_menu")
            Mouse.show();
        else if (msg === "hide_menu" && num(_root.isFullScreen) !== 0 && playToolsBar.showDelay === 0)
            Mouse.hide();
    }

    // Any pointer move over the picture brings the bars back. The scene also
    // replays the pointer's position when items move under it; that is no move.
    property point lastPointer: Qt.point(-1, -1)
    function pointerMoved(x, y) {
        if (x === lastPointer.x && y === lastPointer.y)
            return;
        lastPointer = Qt.point(x, y);
        if (!Logic.inside(x, y, tvvideo.x, tvvideo.y, tvvideo.width, tvvideo.height))
            return;
        zoomBar.show();
        playToolsBar.show(num(_root.isFullScreen) !== 0);
    }

    function frameScript() {
        var d = knownDuration();
        if (d === undefined && ns.duration > 0 && !waitingForPicture) {
            // No duration in the metadata: the stream's own will do.
            _root.videoDuration = ns.duration;
            d = ns.duration;
        }
        if (d !== undefined) {
            _root.Position = positionText = Logic.time2Str(ns.time) + "/" + Logic.time2Str(d);
            _root.PlayingPosition = ns.time * 100 / d;
        }
        _root.DownloadPosition = ns.bytesTotal > 0 ? ns.bytesLoaded * 100 / ns.bytesTotal : 0;
        if (!waitingForPicture
                && (num(_root.videoWidth) !== tvvideo.videoWidth
                    || num(_root.videoHeight) !== tvvideo.videoHeight)) {
            var w = tvvideo.videoWidth;
            var h = tvvideo.videoHeight;
            _root.videoWidth = w;
            _root.videoHeight = h;
            tvvideo.width = w;
            tvvideo.height = h;
            Movie.fscommand("onDimension", w + "x" + h);
            setZoomRate(1);
            zoomBar.show();
            _root.ZoomRate = zoomText = "100%";
        }
        zoomBar.tick();
        playToolsBar.tick();
        msgBox.tick();
    }

    onEnterFrame: frameScript()
    onResized: resetLayout()

    Component.onCompleted: {
        _root.FlashWidth = width;
        _root.FlashHeight = height;
        _root.CaptionBarHeight = 27;
        _root.PlayToolsBarHeight = 39;
        _root.videoWidth = 0;
        _root.videoHeight = 0;
        _root.PlayingPosition = 0;
        _root.DownloadPosition = 0;
        _root.PlayingState = -1;
        _root.isFullScreen = 0;
        _root.AspectRatio = 1;
        _root.isMuting = false;
        lastVolume = snd.volume;

        ExternalInterface.addCallback("OpenFLV", openFLV);
        ExternalInterface.addCallback("PausePlay", pausePlay);
        ExternalInterface.addCallback("ResetLayout", resetLayout);
        ExternalInterface.addCallback("SetZoomRate", setZoomRate);
        ExternalInterface.addCallback("MovieSeeking", movieSeeking);
        ExternalInterface.addCallback("Mute", mute);
        ExternalInterface.addCallback("VolumeChanging", volumeChanging);
        ExternalInterface.addCallback("ptInRect", ptInRect);
        ExternalInterface.addCallback("SetWindowActive", setWindowActive);
        ExternalInterface.addCallback("onAppMessage", appMessage);
    }

    NetStream {
        id: ns
        bufferTime: 5
        onStatus: info => timeline.onStreamStatus(info)
        onMetaData: info => timeline.onStreamMetaData(info)
    }
    Sound {
        id: snd
        objectName: "snd"
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.stage
    }
    Rectangle {
        id: background
        objectName: "Background"
        x: 0
        y: 27
        width: 330
        height: 280
        color: Theme.background
        // The picture area is black; the strip under it holds the play tools.
        Rectangle {
            x: 5
            width: parent.width - 10
            height: Math.max(0, parent.height - 1 - 39)
            color: Theme.video
        }
    }
    CaptionBar {
        id: captionBar
        title: timeline.captionText
        onClosePressed: Movie.fscommand("CloseWindow", "")
        onMinimizePressed: Movie.fscommand("MiniWindow", "")
    }
    Video {
        id: tvvideo
        objectName: "tvvideo"
        x: 5
        y: 27
        width: 320
        height: 240
        stream: ns
        smoothing: true
        // A double click on the picture toggles full screen, as in other players.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onDoubleClicked: if (num(_root.PlayingState) >= 1) Movie.fscommand("FullScreen", "")
        }
    }
    PlayToolsBar {
        id: playToolsBar
        timeline: timeline
    }
    ResizeBar {
        id: resizeBar
    }
    ZoomBar {
        id: zoomBar
        timeline: timeline
    }
    MsgBox {
        id: msgBox
        timeline: timeline
    }
    HoverHandler {
        onPointChanged: timeline.pointerMoved(point.position.x, point.position.y)
    }
}
