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
    // The size the picture is shown at (its samples' aspect applied); the
    // layout and the zoom sizes use it, the host reads the decoded size.
    property int displayWidth: 0
    property int displayHeight: 0
    // What the file holds, as the host's scan measured it (seconds, 0 while
    // unknown); it wins over metadata that tells another length.
    property real measuredDuration: 0
    // The seek bar's length for bindings; 0 while unknown.
    property real durationSeconds: 0
    // Where to go once the stream has started (seconds), undefined for none.
    property var pendingResume
    // Whether pendingResume is a jump asked while the file opened, said as one.
    property bool pendingIsJump: false
    // A file that plays sound and no picture: the audio view shows, at the
    // movie's own size.
    property bool audioOnly: false
    // The A-B loop's ends in seconds, -1 where not set, for the seek bar.
    readonly property real loopStart: ns.loopStart
    readonly property real loopEnd: ns.loopEnd
    // The open file's chapters ({time, name}, seconds) and its clip's ends
    // (seconds, -1 where not set), as the host sends them, for the seek bar.
    property var chapters: []
    property real clipStart: -1
    property real clipEnd: -1
    // Where the screenshot asked for last goes, for the message that it did.
    property string screenshotPath: ""
    // The open file's name, as the caption shows it.
    property string fileName: ""
    // The seek bar's preview: the picture the host made of the key frame
    // nearest the time asked for last, as a file URL ("" none yet).
    property string previewSource: ""
    property real previewSeconds: -1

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

    // The length to seek in: the metadata's, or else (from the moment the
    // stream plays, before the first frame has taken it) what the file holds
    // or the stream's own.
    function seekableDuration() {
        var d = knownDuration();
        if (d === undefined && !waitingForPicture
                && num(_root[Contract.Variable.PlayingState]) >= Contract.Playing.Playing) {
            d = Logic.effectiveDuration(undefined, measuredDuration);
            if (d === undefined && ns.duration > 0)
                d = ns.duration;
        }
        return d;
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
        playbackChanged();
        return n;
    }
    // The host follows the playing state, the volume, the mute flag and the
    // speed for the desktop (its media controls, the screen saver).
    function playbackChanged() {
        Movie.fscommand(Contract.Command.onPlayback, "");
    }

    function openFLV(path) {
        // What was said of the file before is not said of this one.
        osd.clear();
        audioOnly = false;
        ns.close();
        // A file without pictures must not keep showing the previous file's last one.
        tvvideo.clear();
        ns.play(String(path));
        _root[Contract.Variable.videoWidth] = 0;
        _root[Contract.Variable.videoHeight] = 0;
        // A new file never inherits the previous file's length.
        _root.videoDuration = undefined;
        measuredDuration = 0;
        durationSeconds = 0;
        pendingResume = undefined;
        chapters = [];
        clipStart = -1;
        clipEnd = -1;
        displayWidth = 0;
        displayHeight = 0;
        waitingForPicture = true;
        _root.videoName = captionText = Logic.captionFor(path);
        fileName = Logic.baseName(path);
        previewSource = "";
        previewSeconds = -1;
    }

    function onStreamStatus(info) {
        for (var key in info) {
            var text = String(info[key]);
            if (key === "code")
                Movie.fscommand(Contract.Command.onStatus, text);
            if (text.indexOf("Start") >= 0) {
                waitingForPicture = false;
                changeState(Contract.Playing.Playing);
                if (pendingResume !== undefined) {
                    var d = seekableDuration();
                    if (pendingIsJump && d !== undefined)
                        pendingResume = Math.min(pendingResume, d);
                    ns.seek(pendingResume);
                    osd.show(pendingIsJump && d !== undefined ? Logic.seekText(pendingResume, d)
                                                              : Logic.resumeText(pendingResume));
                    pendingResume = undefined;
                }
            }
            if (text.indexOf("Stop") >= 0) {
                pausePlay(true);
                movieLocation(0);
            }
        }
        if (info.level === "error")
            playFailed(info.description === undefined ? "" : String(info.description));
    }

    // The file could not be opened or played on: nothing is open any more,
    // so the time, the seek bar and the button say so, and the host is told why.
    function playFailed(reason) {
        waitingForPicture = false;
        pendingResume = undefined;
        tvvideo.clear();
        _root.videoDuration = undefined;
        durationSeconds = 0;
        _root.Position = undefined;
        positionText = "No Video";
        _root.PlayingPosition = 0;
        _root.DownloadPosition = 0;
        _root.videoName = undefined;
        captionText = Logic.CaptionText;
        changeState(Contract.Playing.NoFile);
        msgBox.showWelcome();
        Movie.fscommand(Contract.Command.PlayFailed, reason);
    }

    // lines: the properties that are no objects, one "name = value" line
    // each, bounded by the stream however many the file holds; they go to
    // the host in one piece.
    function onStreamMetaData(info, lines) {
        if (info !== null && typeof info === "object" &&
                Object.prototype.hasOwnProperty.call(info, "duration")) {
            _root.videoDuration = Logic.effectiveDuration(info.duration, measuredDuration);
            Movie.fscommand(Contract.Command.onDuration, String(info.duration));
        }
        if (lines !== undefined && lines !== "")
            Movie.fscommand(Contract.Command.onMetaInfo, String(lines));
    }

    // quiet: the end of the file pauses without a message.
    function pausePlay(quiet) {
        var state = num(_root[Contract.Variable.PlayingState]);
        if (state === Contract.Playing.Playing) {
            ns.pause();
            if (quiet !== true)
                osd.show("Paused");
            return changeState(Contract.Playing.Paused);
        }
        if (state === Contract.Playing.Paused) {
            ns.resume();
            if (quiet !== true)
                osd.show("Playing");
            return changeState(Contract.Playing.Playing);
        }
        return undefined;
    }

    function movieSeeking(steps) {
        var d = seekableDuration();
        if (d === undefined)
            return;
        var target = Math.min(Math.max(ns.time + Number(steps), 0), d);
        ns.seek(target);
        osd.show(Logic.seekText(target, d));
    }
    // The keys 0 to 9 (and Home for 0): that share of the whole.
    function seekToPercent(percent) {
        var d = seekableDuration();
        if (d === undefined || num(_root[Contract.Variable.PlayingState]) < Contract.Playing.Playing)
            return;
        var target = Math.min(Math.max(num(percent), 0), 100) * d / 100;
        ns.seek(target);
        osd.show(Logic.seekText(target, d));
    }
    // One frame on (frames > 0) or back; a playing file is paused first.
    function stepFrame(frames) {
        if (num(_root[Contract.Variable.PlayingState]) < Contract.Playing.Playing || num(frames) === 0)
            return;
        if (num(_root[Contract.Variable.PlayingState]) === Contract.Playing.Playing) {
            ns.pause();
            changeState(Contract.Playing.Paused);
        }
        ns.step(num(frames));
        osd.show(num(frames) > 0 ? "Next frame" : "Previous frame");
    }
    // "+" faster, "-" slower, "1" normal; answers the new speed.
    function changeSpeed(arg) {
        var s = Logic.speedStep(ns.speed, String(arg));
        ns.speed = s;
        _root[Contract.Variable.PlaybackSpeed] = s;
        osd.show(Logic.speedText(s));
        playbackChanged();
        return s;
    }
    function saveScreenshot(path) {
        if (num(_root[Contract.Variable.PlayingState]) < Contract.Playing.Playing)
            return;
        screenshotPath = String(path);
        ns.saveScreenshot(screenshotPath);
    }
    function fileOpen() {
        return num(_root[Contract.Variable.PlayingState]) >= Contract.Playing.Playing;
    }
    // A subtitle file onto what plays; the message says how it went.
    function loadSubtitles(path) {
        if (!fileOpen())
            return;
        ns.loadSubtitles(String(path));
    }
    function selectSubtitles(id) {
        if (!fileOpen())
            return;
        var wanted = num(id);
        ns.subtitleTrack = wanted;
        if (wanted !== Contract.SubtitleTrack.Off && !ns.subtitlesVisible)
            ns.subtitlesVisible = true;
        var tracks = ns.subtitleTracks;
        var name = "";
        for (var i = 0; i < tracks.length; ++i)
            if (tracks[i].id === wanted)
                name = Logic.subtitleLabel(tracks[i]);
        osd.show(wanted === Contract.SubtitleTrack.Off || name === "" ? "Subtitles off"
                                                                       : "Subtitles: " + name);
    }
    function toggleSubtitles() {
        if (!fileOpen())
            return;
        if (ns.subtitleTracks.length === 0) {
            osd.show("No subtitles");
            return;
        }
        ns.subtitlesVisible = !ns.subtitlesVisible;
        osd.show(ns.subtitlesVisible ? "Subtitles shown" : "Subtitles hidden");
    }
    // ms: how much later (negative: earlier) they are to come.
    function shiftSubtitles(ms) {
        if (!fileOpen())
            return;
        var delay = Math.round((ns.subtitleDelay + num(ms) / 1000) * 1000) / 1000;
        ns.subtitleDelay = delay;
        osd.show(Logic.subtitleDelayText(delay));
    }
    function getSubtitles() {
        if (!fileOpen())
            return "";
        return Logic.subtitleList(ns.subtitleTracks, ns.subtitlesVisible ? ns.subtitleTrack
                                                                         : Contract.SubtitleTrack.Off);
    }
    // Each press: A here, then B here, then no loop.
    function abLoop() {
        if (!fileOpen() || seekableDuration() === undefined)
            return;
        var next = Logic.loopStep(ns.loopStart, ns.loopEnd, ns.time);
        ns.setLoop(next.a, next.b);
        // As in mpv: with B set, the loop plays from A at once (the engine
        // loops only when playback passes B, and it is at B now).
        if (next.a >= 0 && next.b >= 0)
            ns.seek(next.a);
        osd.show(Logic.loopText(next.a, next.b));
    }
    // The host's zoom keys and menu items: the size, and a word of it.
    function zoomRequested(rate) {
        setZoomRate(rate);
        if (typeof rate !== "string" && fileOpen() && !audioOnly)
            osd.show(Logic.zoomMessage(Number(rate)));
    }
    function setMeasuredDuration(ms) {
        measuredDuration = num(ms) / 1000;
        var d = knownDuration();
        if (d !== undefined)
            _root.videoDuration = Logic.effectiveDuration(d, measuredDuration);
        playbackChanged();
    }
    // Where the open file is to start: applied once its stream has started.
    function resumeAt(ms) {
        var t = num(ms) / 1000;
        if (num(_root[Contract.Variable.PlayingState]) >= Contract.Playing.Playing && !waitingForPicture) {
            ns.seek(t);
            osd.show(Logic.resumeText(t));
        } else {
            pendingResume = t;
            pendingIsJump = false;
        }
    }
    // To ms milliseconds into the file, within it. Asked while the file is
    // still opening (the desktop's controls name it at once), it is where
    // the file starts: its stream would not take a jump yet.
    function seekTo(ms) {
        if (waitingForPicture) {
            pendingResume = Math.max(num(ms) / 1000, 0);
            pendingIsJump = true;
            return;
        }
        var d = knownDuration();
        if (d === undefined || num(_root[Contract.Variable.PlayingState]) < Contract.Playing.Playing)
            return;
        var target = Math.min(Math.max(num(ms) / 1000, 0), d);
        ns.seek(target);
        osd.show(Logic.seekText(target, d));
    }
    function setChapters(text) {
        chapters = Logic.parseChapters(text);
    }
    function setClip(startMs, endMs) {
        clipStart = num(startMs) === Contract.Clip.Unset ? -1 : num(startMs) / 1000;
        clipEnd = num(endMs) === Contract.Clip.Unset ? -1 : num(endMs) / 1000;
    }
    // What the host did, said the same way as what the movie does.
    function showMessage(text) {
        osd.show(String(text));
    }
    // The host's answer to PreviewAt: the key frame's time (ms) and its
    // picture's path.
    function showPreview(ms, path) {
        previewSeconds = num(ms) / 1000;
        previewSource = Logic.fileUrl(String(path));
    }
    // The seek bar's pointer rests over `seconds`: the host makes the
    // picture off its window's thread and answers with showPreview.
    function wantPreview(seconds) {
        Movie.fscommand(Contract.Command.PreviewAt, String(Math.round(seconds * 1000)));
    }
    // The playing position in whole milliseconds; -1 with nothing open.
    function getPosition() {
        if (num(_root[Contract.Variable.PlayingState]) < Contract.Playing.Playing)
            return -1;
        return Math.round(ns.time * 1000);
    }
    function movieLocation(fraction) {
        var d = seekableDuration();
        if (d !== undefined)
            ns.seek(fraction * d);
    }

    function resetLayout() {
        var fullScreen = isFullScreen();
        var l = Logic.layout(width, height, fullScreen, num(_root[Contract.Variable.AspectRatio]),
                             displayWidth, displayHeight,
                             num(_root[Contract.Variable.CaptionBarHeight]),
                             num(_root[Contract.Variable.PlayToolsBarHeight]));
        background.width = l.background.width;
        background.height = l.background.height;
        background.opacity = l.background.opacity;
        zoomBar.y = l.zoomY;
        if (fullScreen)
            msgBox.showHint();
        else
            msgBox.settle();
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
        osd.rightEdge = l.osd.right;
        osd.y = l.osd.y;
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
        var size = Logic.zoomSize(Number(rate), displayWidth, displayHeight,
                                  num(_root[Contract.Variable.AspectRatio]),
                                  num(_root[Contract.Variable.CaptionBarHeight]),
                                  num(_root[Contract.Variable.PlayToolsBarHeight]));
        Movie.fscommand(Contract.Command.SetZoom, size.width + "x" + size.height);
    }

    function currentSoundVolume() {
        return lastVolume;
    }
    function setVolume(v) {
        lastVolume = v;
        snd.volume = muted ? 0 : v;
        _root[Contract.Variable.SoundVolume] = v;
        playbackChanged();
    }
    function volumeChanging(arg) {
        var from = getMCVolume ? getMCVolume() : (muted ? lastVolume : snd.volume);
        var v = Logic.volumeStep(from, arg);
        if (setMCVolume)
            setMCVolume(v);
        setVolume(v);
        // The keys and the wheel say so; the start-up volume and the host's
        // question at close ("=") do not.
        if (arg === Contract.VolumeStep.Up || arg === Contract.VolumeStep.Down)
            osd.show(Logic.volumeText(v) + (muted ? " (muted)" : ""));
        return v;
    }
    function mute() {
        muted = !muted;
        _root[Contract.Variable.isMuting] = muted;
        if (setMuteLook)
            setMuteLook(muted);
        setVolume(getMCVolume ? getMCVolume() : lastVolume);
        osd.show(muted ? "Muted" : "Sound on");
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
        if (d === undefined) {
            // No duration in the metadata: what the file holds, or else the
            // stream's own.
            d = seekableDuration();
            if (d !== undefined) {
                _root.videoDuration = d;
                playbackChanged();
            }
        }
        if (d !== undefined) {
            _root.Position = positionText = Logic.time2Str(ns.time) + "/" + Logic.time2Str(d);
            _root.PlayingPosition = ns.time * 100 / d;
        }
        durationSeconds = d === undefined ? 0 : d;
        _root.DownloadPosition = ns.bytesTotal > 0 ? ns.bytesLoaded * 100 / ns.bytesTotal : 0;
        if (!audioOnly && !waitingForPicture && ns.tracksKnown && !ns.hasVideo
                && num(_root[Contract.Variable.PlayingState]) >= Contract.Playing.Playing) {
            // Sound alone: no picture of any size, the window at the movie's own.
            audioOnly = true;
            tvvideo.clear();
            _root.ZoomRate = zoomText = "";
            zoomBar.hide();
            Movie.fscommand(Contract.Command.SetZoom, declaredWidth + "x" + declaredHeight);
        }
        if (!waitingForPicture
                && (num(_root[Contract.Variable.videoWidth]) !== tvvideo.videoWidth
                    || num(_root[Contract.Variable.videoHeight]) !== tvvideo.videoHeight
                    || displayWidth !== tvvideo.displayWidth
                    || displayHeight !== tvvideo.displayHeight)) {
            var w = tvvideo.videoWidth;
            var h = tvvideo.videoHeight;
            _root[Contract.Variable.videoWidth] = w;
            _root[Contract.Variable.videoHeight] = h;
            displayWidth = tvvideo.displayWidth;
            displayHeight = tvvideo.displayHeight;
            tvvideo.width = displayWidth;
            tvvideo.height = displayHeight;
            Movie.fscommand(Contract.Command.onDimension, w + "x" + h);
            setZoomRate(Contract.Zoom.Actual);
            zoomBar.show();
            _root.ZoomRate = zoomText = "100%";
        }
        showLevels();
        zoomBar.tick();
        playToolsBar.tick();
        msgBox.tick();
        osd.tick();
    }

    // The meter follows the sound while it plays; paused or at the end, it
    // falls to nothing rather than hold the last frame's level.
    function showLevels() {
        var playing = audioOnly
                && num(_root[Contract.Variable.PlayingState]) === Contract.Playing.Playing;
        if (!playing && audioView.levels.length === 0)
            return;
        var shown = playing ? ns.audioLevels : [];
        audioView.levels = shown;
        _root[Contract.Variable.AudioLevels] = Logic.levelsText(shown);
    }

    onEnterFrame: frameScript()
    onResized: resetLayout()

    Component.onCompleted: {
        _root[Contract.Variable.FlashWidth] = width;
        _root[Contract.Variable.FlashHeight] = height;
        _root[Contract.Variable.CaptionBarHeight] = Theme.captionBarHeight;
        _root[Contract.Variable.PlayToolsBarHeight] = Theme.playToolsBarHeight;
        _root[Contract.Variable.videoWidth] = 0;
        _root[Contract.Variable.videoHeight] = 0;
        _root.PlayingPosition = 0;
        _root.DownloadPosition = 0;
        _root[Contract.Variable.PlayingState] = Contract.Playing.NoFile;
        _root[Contract.Variable.isFullScreen] = 0;
        _root[Contract.Variable.AspectRatio] = Contract.Aspect.Original;
        _root[Contract.Variable.isMuting] = false;
        _root[Contract.Variable.AudioLevels] = "";
        lastVolume = snd.volume;
        _root[Contract.Variable.SoundVolume] = snd.volume;
        _root[Contract.Variable.PlaybackSpeed] = ns.speed;

        ExternalInterface.addCallback(Contract.Callback.OpenFLV, openFLV);
        ExternalInterface.addCallback(Contract.Callback.PausePlay, pausePlay);
        ExternalInterface.addCallback(Contract.Callback.ResetLayout, resetLayout);
        ExternalInterface.addCallback(Contract.Callback.SetZoomRate, zoomRequested);
        ExternalInterface.addCallback(Contract.Callback.MovieSeeking, movieSeeking);
        ExternalInterface.addCallback(Contract.Callback.Mute, mute);
        ExternalInterface.addCallback(Contract.Callback.VolumeChanging, volumeChanging);
        ExternalInterface.addCallback(Contract.Callback.ptInRect, ptInRect);
        ExternalInterface.addCallback(Contract.Callback.SetWindowActive, setWindowActive);
        ExternalInterface.addCallback(Contract.Callback.onAppMessage, appMessage);
        ExternalInterface.addCallback(Contract.Callback.SeekToPercent, seekToPercent);
        ExternalInterface.addCallback(Contract.Callback.StepFrame, stepFrame);
        ExternalInterface.addCallback(Contract.Callback.ChangeSpeed, changeSpeed);
        ExternalInterface.addCallback(Contract.Callback.SaveScreenshot, saveScreenshot);
        ExternalInterface.addCallback(Contract.Callback.SetMeasuredDuration, setMeasuredDuration);
        ExternalInterface.addCallback(Contract.Callback.ResumeAt, resumeAt);
        ExternalInterface.addCallback(Contract.Callback.GetPosition, getPosition);
        ExternalInterface.addCallback(Contract.Callback.ShowMessage, showMessage);
        ExternalInterface.addCallback(Contract.Callback.ShowPreview, showPreview);
        ExternalInterface.addCallback(Contract.Callback.LoadSubtitles, loadSubtitles);
        ExternalInterface.addCallback(Contract.Callback.SelectSubtitles, selectSubtitles);
        ExternalInterface.addCallback(Contract.Callback.ToggleSubtitles, toggleSubtitles);
        ExternalInterface.addCallback(Contract.Callback.ShiftSubtitles, shiftSubtitles);
        ExternalInterface.addCallback(Contract.Callback.GetSubtitles, getSubtitles);
        ExternalInterface.addCallback(Contract.Callback.AbLoop, abLoop);
        ExternalInterface.addCallback(Contract.Callback.SeekTo, seekTo);
        ExternalInterface.addCallback(Contract.Callback.SetChapters, setChapters);
        ExternalInterface.addCallback(Contract.Callback.SetClip, setClip);
    }

    NetStream {
        id: ns
        objectName: "ns"
        bufferTime: 5
        // Measured only while the meter shows: the filter reads every sample.
        measureLevels: timeline.audioOnly
        onStatus: info => timeline.onStreamStatus(info)
        onMetaData: (info, lines) => timeline.onStreamMetaData(info, lines)
        onScreenshotSaved: saved => osd.show(saved ? Logic.screenshotText(timeline.screenshotPath)
                                                   : "Screenshot failed")
        onSubtitlesLoaded: (loaded, path) => osd.show(
                               (loaded ? "Subtitles: " : "Subtitles could not be loaded: ")
                               + Logic.baseName(path))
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
    AudioView {
        id: audioView
        x: tvvideo.x
        y: tvvideo.y
        width: tvvideo.width
        height: tvvideo.height
        visible: timeline.audioOnly
        name: timeline.fileName
        description: Logic.audioDescription(ns.audioCodec, ns.audioSampleRate, ns.audioChannels)
        channels: ns.audioChannels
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
    OsdMessage {
        id: osd
        // Its right edge; the width follows the text.
        property real rightEdge: 315
        x: rightEdge - width
        y: 37
    }
    HoverHandler {
        onPointChanged: timeline.pointerMoved(point.position.x, point.position.y)
    }
}
