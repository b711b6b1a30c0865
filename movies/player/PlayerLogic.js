.pragma library
.import "Contract.js" as Contract

// The player's pure computations: no items, no stream, only numbers in and
// numbers out, so the timeline script stays about wiring.

var CaptionText = Contract.PlayerWindowTitle;
var CaptionPrefix = Contract.PlayerWindowTitle + " - ";

function pad2(n)
{
    return n < 10 ? "0" + n : "" + n;
}

// "mm:ss". Seconds are rounded to the nearest whole one; a round-up to 60 is
// carried into the minutes so 59.7 s reads 01:00 rather than 00:60.
function time2Str(t)
{
    var minutes = Math.floor(t / 60);
    var seconds = Math.floor(t - minutes * 60 + 0.5);
    if (seconds >= 60) {
        minutes += 1;
        seconds -= 60;
    }
    return pad2(minutes) + ":" + pad2(seconds);
}

// The file name shown in the caption: the last piece after backslashes, or
// after slashes when the path holds no backslash.
function captionFor(path)
{
    var text = String(path);
    var pieces = text.split("\\");
    if (pieces.length === 1)
        pieces = text.split("/");
    return CaptionPrefix + pieces[pieces.length - 1];
}

// Width over height of an aspect-ratio mode, or 0 when the mode stretches or
// the ratio is not known yet.
function ratioOf(mode, videoWidth, videoHeight)
{
    var r = 0;
    if (mode === Contract.Aspect.Original)
        r = videoWidth / videoHeight;
    else if (mode === Contract.Aspect.Ratio4x3)
        r = 4 / 3;
    else if (mode === Contract.Aspect.Ratio16x9)
        r = 16 / 9;
    return isFinite(r) && r > 0 ? r : 0;
}

// Everything the layout pass places, for a stage of W x H.
function layout(W, H, fullScreen, mode, videoWidth, videoHeight, captionBarHeight, toolsBarHeight)
{
    var l = {};
    l.fullScreen = fullScreen;
    l.top = fullScreen ? 0 : captionBarHeight;
    l.bottom = fullScreen ? 0 : toolsBarHeight;
    l.side = fullScreen ? 0 : 10;
    l.background = {width: W, height: H - captionBarHeight + 1, opacity: fullScreen ? 0 : 1};
    l.caption = {width: W, closeX: W - 18.5, minX: W - 36, fieldWidth: W - 25};

    var w = W - l.side;
    var h = H - l.top - l.bottom;
    var h0 = h;
    var r = ratioOf(mode, videoWidth, videoHeight);
    if (r > 0) {
        if (w / h > r)
            w = r * h;
        else
            h = w / r;
    }
    l.video = {x: (W - w) / 2, y: l.top + (h0 - h) / 2, width: w, height: h};
    l.msgBox = {x: W / 2, y: l.top + (H - l.top - l.bottom) / 2};

    var n = fullScreen ? fullScreenToolsWidth(W) : W - 20;
    l.tools = {
        x: fullScreen ? (W - n) / 2 : l.side,
        y: H - toolsBarHeight,
        width: n,
        muteX: n - 83,
        volumeX: n - 57,
        progressWidth: n - 50,
        background: fullScreen
    };
    l.grip = {x: W - 14, y: H - 14};
    // The on-screen message: the top right corner of the picture area.
    l.osd = {right: fullScreen ? W - 20 : W - 15, y: fullScreen ? 20 : l.top + 10};
    l.zoomY = l.top;
    // Without a decoded picture there is no zoom to speak of.
    l.zoomRate = videoWidth > 0 && videoHeight > 0
                     ? Math.floor(Math.min(w * 100 / videoWidth, h * 100 / videoHeight)) + "%"
                     : undefined;
    return l;
}

// The window size for a zoom rate. A 4:3 or 16:9 mode grows the picture to
// that ratio, never shrinks it.
function zoomSize(rate, videoWidth, videoHeight, mode, captionBarHeight, toolsBarHeight)
{
    var w = videoWidth;
    var h = videoHeight;
    if (mode === Contract.Aspect.Ratio4x3 || mode === Contract.Aspect.Ratio16x9) {
        var r = ratioOf(mode, w, h);
        if (w / h > r)
            h = Math.floor(w / r + 0.5);
        else
            w = Math.floor(r * h + 0.5);
    }
    if (rate === Contract.Zoom.Half) {
        w = Math.floor(w / 2 + 0.5);
        h = Math.floor(h / 2 + 0.5);
    } else if (rate === Contract.Zoom.Double) {
        w = w * 2;
        h = h * 2;
    }
    return {width: w + 10, height: h + captionBarHeight + toolsBarHeight};
}

// The volume slider's knob runs from -38 (silent) to 0 (full).
var VolumeTrack = 38;

function volumeToKnob(v)
{
    return v * VolumeTrack / 100 - VolumeTrack;
}

// Rounded to nine decimals so that a volume put on the knob reads back as
// itself and not as 67.99999999999999.
function knobToVolume(x)
{
    return Math.round((VolumeTrack + x) * 100 / VolumeTrack * 1e9) / 1e9;
}

function clampKnob(x)
{
    return Math.min(Math.max(x, -VolumeTrack), 0);
}

// One VolumeChanging step from volume `current`: "+" and "-" move by ten,
// a number sets it, anything else keeps it.
function volumeStep(current, arg)
{
    var v = current / 10;
    if (arg === Contract.VolumeStep.Up)
        v += 1;
    else if (arg === Contract.VolumeStep.Down)
        v -= 1;
    else if (typeof arg === "number")
        v = arg / 10;
    return Math.min(Math.max(v * 10, 0), 100);
}

// Is (x, y) inside the rectangle, edges included?
function inside(x, y, rx, ry, rw, rh)
{
    return x >= rx && x <= rx + rw && y >= ry && y <= ry + rh;
}

// The speeds that "[" and "]" step through; 1 is normal.
var Speeds = [0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4];

// One step from `current`: SpeedStep.Up to the next faster speed, Down to
// the next slower one, Normal back to 1; the ends hold. A speed between steps
// goes to the neighbouring step in that direction.
function speedStep(current, arg)
{
    if (arg === Contract.SpeedStep.Normal)
        return 1;
    var i;
    if (arg === Contract.SpeedStep.Up) {
        for (i = 0; i < Speeds.length; ++i)
            if (Speeds[i] > current + 1e-9)
                return Speeds[i];
        return Speeds[Speeds.length - 1];
    }
    if (arg === Contract.SpeedStep.Down) {
        for (i = Speeds.length - 1; i >= 0; --i)
            if (Speeds[i] < current - 1e-9)
                return Speeds[i];
        return Speeds[0];
    }
    // Any other speed asked for by number (the desktop's media controls),
    // within the slowest and the fastest step.
    var asked = Number(arg);
    if (arg !== "" && isFinite(asked))
        return Math.min(Math.max(asked, Speeds[0]), Speeds[Speeds.length - 1]);
    return current;
}

// The length the seek bar spans: the metadata's, unless the file holds
// more than a second more or less than it claims (a cut file's metadata
// still tells the whole): then what the file holds. Undefined when
// neither is known.
function effectiveDuration(metadata, measured)
{
    var m = Number(metadata);
    var f = Number(measured);
    var hasMeta = isFinite(m) && m > 0;
    var hasMeasured = isFinite(f) && f > 0;
    if (hasMeta && hasMeasured && Math.abs(m - f) > 1)
        return f;
    if (hasMeta)
        return m;
    return hasMeasured ? f : undefined;
}

// The texts of the on-screen message.
function volumeText(v)
{
    return "Volume " + Math.round(v) + "%";
}

function speedText(s)
{
    return "Speed " + s + "\u00d7";
}

function seekText(t, duration)
{
    return time2Str(t) + " / " + time2Str(duration);
}

function resumeText(t)
{
    return "Resumed at " + time2Str(t);
}

// The time under the pointer on the seek bar, x in the bar's 300 units.
function timeAtBar(x, duration)
{
    return Math.min(Math.max(x / 300, 0), 1) * duration;
}

// The full-screen play-tools bar: as wide as the window's own bar would be
// on a small screen, and a share of a large one, so that a seek on a long
// file can still land near where it is aimed.
function fullScreenToolsWidth(W)
{
    return Math.max(Math.min(320, W), Math.min(Math.round(W * 0.6), W - 40));
}

// The last piece of a path, after slashes or backslashes.
function baseName(path)
{
    var pieces = String(path).split(/[\\/]/);
    return pieces[pieces.length - 1];
}

// A local path as a file URL, each part escaped ("#", "?", "%" and spaces
// are parts of names, not of the URL).
function fileUrl(path)
{
    var parts = String(path).split("/");
    for (var i = 0; i < parts.length; ++i)
        parts[i] = encodeURIComponent(parts[i]);
    return "file://" + parts.join("/");
}

// The folder of a path: everything before its last slash.
function folderOf(path)
{
    var text = String(path);
    var slash = Math.max(text.lastIndexOf("/"), text.lastIndexOf("\\"));
    return slash > 0 ? text.substring(0, slash) : (slash === 0 ? text.charAt(0) : "");
}

function screenshotText(path)
{
    return "Screenshot saved: " + baseName(path) + " in " + folderOf(path);
}

function zoomMessage(rate)
{
    if (rate === Contract.Zoom.Half)
        return "Zoom 50%";
    if (rate === Contract.Zoom.Double)
        return "Zoom 200%";
    return "Zoom 100%";
}

// A subtitle track's name in the menu: its title, else its file's name,
// else what it is; with its language where known.
function subtitleLabel(track)
{
    var name = track.title ? String(track.title)
             : track.file ? baseName(track.file)
             : track.codec === "text" ? "Captions in the file"
             : "Subtitles " + track.id;
    return track.lang ? name + " (" + track.lang + ")" : name;
}

// GetSubtitles' answer for the tracks on offer and the one shown.
function subtitleList(tracks, shown)
{
    var lines = [];
    for (var i = 0; i < tracks.length; ++i) {
        var t = tracks[i];
        lines.push(t.id + Contract.SubtitleList.Separator + (t.id === shown ? "1" : "0")
                   + Contract.SubtitleList.Separator + subtitleLabel(t).replace(/[\t\n]/g, " "));
    }
    return lines.join("\n");
}

// "Subtitle delay 0.1 s", "-0.3 s": what z and x leave it at.
function subtitleDelayText(seconds)
{
    var tenths = Math.round(seconds * 10) / 10;
    return "Subtitle delay " + (tenths === 0 ? "0" : tenths.toFixed(1)) + " s";
}

// The A-B loop after one more press at time t: the first sets A, the second
// B, the third clears. -1 is an end not set. A B before A swaps them; a B
// at A keeps only A.
function loopStep(a, b, t)
{
    if (a < 0)
        return {a: t, b: -1};
    if (b < 0) {
        if (Math.abs(t - a) < 0.05)
            return {a: a, b: -1};
        return t < a ? {a: t, b: a} : {a: a, b: t};
    }
    return {a: -1, b: -1};
}

function loopText(a, b)
{
    if (a < 0)
        return "Loop off";
    if (b < 0)
        return "Loop from " + time2Str(a) + " (press again to end it)";
    return "Loop " + time2Str(a) + " - " + time2Str(b);
}

// The audio view's lines: the sound's codec and rate, and its channels.
function audioDescription(codec, sampleRate, channels)
{
    var parts = [];
    if (codec)
        parts.push(String(codec).toUpperCase());
    if (sampleRate > 0)
        parts.push(Math.round(sampleRate / 100) / 10 + " kHz");
    if (channels === 1)
        parts.push("mono");
    else if (channels === 2)
        parts.push("stereo");
    else if (channels > 2)
        parts.push(channels + " channels");
    return parts.join(", ");
}

// The level meter: how far along its bar a level in dB of full scale
// reaches, from nothing at meterFloorDb to all of it at 0 dB.
var meterFloorDb = -60;
function meterShare(db)
{
    var n = Number(db);
    if (!(n > meterFloorDb))
        return 0;
    return Math.min(1, (n - meterFloorDb) / -meterFloorDb);
}

// The levels shown, for the host: each channel's peak in whole dB, "," between.
function levelsText(levels)
{
    var parts = [];
    for (var i = 0; levels && i < levels.length; ++i)
        parts.push(String(Math.round(Number(levels[i].peak))));
    return parts.join(",");
}

// SetChapters' text as the seek bar's chapters: {time (seconds), name}, in
// the text's order; lines of another form are left out.
function parseChapters(text)
{
    var chapters = [];
    var lines = String(text === undefined || text === null ? "" : text).split("\n");
    for (var i = 0; i < lines.length; ++i) {
        var at = lines[i].indexOf(Contract.ChapterList.Separator);
        if (at <= 0)
            continue;
        var ms = Number(lines[i].substring(0, at));
        if (!isFinite(ms) || ms < 0)
            continue;
        chapters.push({time: ms / 1000, name: lines[i].substring(at + 1)});
    }
    return chapters;
}

// The name of the chapter that time t (seconds) is in; "" before the first
// or without chapters.
function chapterAt(chapters, t)
{
    var name = "";
    for (var i = 0; i < chapters.length && chapters[i].time <= t; ++i)
        name = chapters[i].name;
    return name;
}

// What the seek bar says under the pointer: the time, and the chapter's name
// beside it.
function hoverText(t, chapters)
{
    var name = chapterAt(chapters, t);
    return name === "" ? time2Str(t) : time2Str(t) + "  " + name;
}
