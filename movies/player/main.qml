import QtQuick
import Uzeraz.Movie 1.0
import "Contract.js" as Contract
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
    property int playingState: Contract.Playing.NoFile
    // What the caption, time and zoom fields show; set together with their
    // variables, which start undefined.
    property string captionText: Logic.CaptionText
    property string positionText: "No Video"
    property string zoomText: "100%"

    function num(v) {
        var n = Number(v);
        return isNaN(n) ? 0 : n;
    }
    // The host writes the flag; anything but 0 is the full-screen layout.
    function isFullScreen() {
        return num(_root[Contract.Variable.isFullScreen]) !== 0;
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
        _root[Contract.Variable.PlayingState] = n;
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
        _root[Contract.Variable.videoWidth] = 0;
        _root[Contract.Variable.videoHeight] = 0;
        // A new file never inherits the previous file's length.
        _root.videoDuration = undefined;
        waitingForPicture = true;
        _root.videoName = captionText = Logic.captionFor(path);
    }

    function onStreamStatus(info) {
        for (var key in info) {
            var text = String(info[key]);
            if (key === "code")
                Movie.fscommand(Contract.Command.onStatus, text);
            if (text.indexOf("Start") >= 0) {
                waitingForPicture = false;
                changeState(Contract.Playing.Playing);
            }
            if (text.indexOf("Stop") >= 0) {
                pausePlay();
                movieLocation(0);
            }
        }
    }

    // lines: the properties that are no objects, one "name = value" line
    // each, bounded by the stream however many the file holds; they go to
    // the host in one piece.
    function onStreamMetaData(info, lines) {
        if (info !== null && typeof info === "object" &&
                Object.prototype.hasOwnProperty.call(info, "duration")) {
            _root.videoDuration = info.duration;
            Movie.fscommand(Contract.Command.onDuration, String(info.duration));
        }
        if (lines !== undefined && lines !== "")
            Movie.fscommand(Contract.Command.onMetaInfo, String(lines));
    }

    function pausePlay() {
        var state = num(_root[Contract.Variable.PlayingState]);
        if (state === Contract.Playing.Playing) {
            ns.pause();
            return changeState(Contract.Playing.Paused);
        }
        if (state === Contract.Playing.Paused) {
            ns.resume();
            return changeState(Contract.Playing.Playing);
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
        var fullScreen = isFullScreen();
        var l = Logic.layout(width, height, fullScreen, num(_root[Contract.Variable.AspectRatio]),
                             num(_root[Contract.Variable.videoWidth]),
                             num(_root[Contract.Variable.videoHeight]),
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
        var size = Logic.zoomSize(Number(rate), num(_root[Contract.Variable.videoWidth]),
                                  num(_root[Contract.Variable.videoHeight]),
                                  num(_root[Contract.Variable.AspectRatio]),
                                  num(_root.CaptionBarHeight), num(_root.PlayToolsBarHeight));
        Movie.fscommand(Contract.Command.SetZoom, size.width + "x" + size.height);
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
            return Contract.Drag.Resize;
        if (captionBar.visible)
            return captionBar.hit(x, y);
        return Contract.Drag.None;
    }

    function setWindowActive(flag) {
        captionBar.active = num(flag) !== 0;
    }

    function appMessage(msg) {
        if (msg === Contract.AppMessage.ShowMenu)
            Mouse.show();
        else if (msg === Contract.AppMessage.HideMenu && isFullScreen() && playToolsBar.showDelay === 0)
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
        playToolsBar.show(isFullScreen());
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
                && (num(_root[Contract.Variable.videoWidth]) !== tvvideo.videoWidth
                    || num(_root[Contract.Variable.videoHeight]) !== tvvideo.videoHeight)) {
            var w = tvvideo.videoWidth;
            var h = tvvideo.videoHeight;
            _root[Contract.Variable.videoWidth] = w;
            _root[Contract.Variable.videoHeight] = h;
            tvvideo.width = w;
            tvvideo.height = h;
            Movie.fscommand(Contract.Command.onDimension, w + "x" + h);
            setZoomRate(Contract.Zoom.Actual);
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
        _root[Contract.Variable.FlashWidth] = width;
        _root[Contract.Variable.FlashHeight] = height;
        _root.CaptionBarHeight = Theme.captionBarHeight;
        _root.PlayToolsBarHeight = Theme.playToolsBarHeight;
        _root[Contract.Variable.videoWidth] = 0;
        _root[Contract.Variable.videoHeight] = 0;
        _root.PlayingPosition = 0;
        _root.DownloadPosition = 0;
        _root[Contract.Variable.PlayingState] = Contract.Playing.NoFile;
        _root[Contract.Variable.isFullScreen] = 0;
        _root[Contract.Variable.AspectRatio] = Contract.Aspect.Original;
        _root.isMuting = false;
        lastVolume = snd.volume;

        ExternalInterface.addCallback(Contract.Callback.OpenFLV, openFLV);
        ExternalInterface.addCallback(Contract.Callback.PausePlay, pausePlay);
        ExternalInterface.addCallback(Contract.Callback.ResetLayout, resetLayout);
        ExternalInterface.addCallback(Contract.Callback.SetZoomRate, setZoomRate);
        ExternalInterface.addCallback(Contract.Callback.MovieSeeking, movieSeeking);
        ExternalInterface.addCallback(Contract.Callback.Mute, mute);
        ExternalInterface.addCallback(Contract.Callback.VolumeChanging, volumeChanging);
        ExternalInterface.addCallback(Contract.Callback.ptInRect, ptInRect);
        ExternalInterface.addCallback(Contract.Callback.SetWindowActive, setWindowActive);
        ExternalInterface.addCallback(Contract.Callback.onAppMessage, appMessage);
    }

    NetStream {
        id: ns
        bufferTime: 5
        onStatus: info => timeline.onStreamStatus(info)
        onMetaData: (info, lines) => timeline.onStreamMetaData(info, lines)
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
        y: Theme.captionBarHeight
        width: 330
        height: 280
        color: Theme.background
        // The picture area is black; the strip under it holds the play tools.
        Rectangle {
            x: 5
            width: parent.width - 10
            height: Math.max(0, parent.height - 1 - Theme.playToolsBarHeight)
            color: Theme.video
        }
    }
    CaptionBar {
        id: captionBar
        title: timeline.captionText
        onClosePressed: Movie.fscommand(Contract.Command.CloseWindow, "")
        onMinimizePressed: Movie.fscommand(Contract.Command.MiniWindow, "")
    }
    Video {
        id: tvvideo
        objectName: "tvvideo"
        x: 5
        y: Theme.captionBarHeight
        width: 320
        height: 240
        stream: ns
        smoothing: true
        // A double click on the picture toggles full screen, as in other players.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onDoubleClicked: {
                if (num(_root[Contract.Variable.PlayingState]) >= Contract.Playing.Playing)
                    Movie.fscommand(Contract.Command.FullScreen, "");
            }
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
