import QtQuick
import "Contract.js" as Contract
import "Theme.js" as Theme

// Third page: the bit rate of the file over time, as the host's walk found
// it: a bar a second (or a column of them), video under audio, key frames as
// ticks on the axis, gaps shaded, the findings of the damage report as lines
// where they are; the time and rates under the pointer below.
Item {
    id: page
    anchors.fill: parent

    readonly property var rowsText: _root[Contract.Variable.PlotRows]
    readonly property bool ready: rowsText !== undefined && rowsText !== null
    readonly property int step: Math.max(1, parseInt(_root[Contract.Variable.PlotStep]) || 1)
    // Parsed once a text arrives: arrays a row each.
    readonly property var rows: parseRows(ready ? String(rowsText) : "")
    readonly property var marks: parsePairs(_root[Contract.Variable.PlotMarks])
    readonly property var gaps: parsePairs(_root[Contract.Variable.PlotGaps])
    readonly property real peak: niceCeiling(rows.peak)
    // The row under the pointer, -1 when it is not over the plot.
    readonly property int hoverRow: {
        var n = plot.rowCount;
        if (!pointerArea.containsMouse || n === 0)
            return -1;
        return Math.min(n - 1, Math.max(0, Math.floor(pointerArea.mouseX * n / plot.width)));
    }

    function parseRows(text) {
        var out = { second: [], video: [], audio: [], keys: [], findings: [], peak: 0 };
        var lines = text.split("\n");
        for (var i = 0; i < lines.length; ++i) {
            var f = lines[i].split(",");
            if (f.length < 5)
                continue;
            out.second.push(Number(f[0]));
            out.video.push(Number(f[1]));
            out.audio.push(Number(f[2]));
            out.keys.push(Number(f[3]));
            out.findings.push(Number(f[4]));
            out.peak = Math.max(out.peak, Number(f[1]) + Number(f[2]));
        }
        return out;
    }
    function parsePairs(value) {
        var out = [];
        if (value === undefined || value === null)
            return out;
        var lines = String(value).split("\n");
        for (var i = 0; i < lines.length; ++i) {
            var f = lines[i].split(",");
            if (f.length === 2)
                out.push([Number(f[0]), f[1]]);
        }
        return out;
    }
    function niceCeiling(v) {
        if (v <= 0)
            return 1;
        var power = Math.pow(10, Math.floor(Math.log(v) / Math.LN10));
        var steps = [1, 2, 5, 10];
        for (var i = 0; i < steps.length; ++i)
            if (steps[i] * power >= v)
                return steps[i] * power;
        return 10 * power;
    }
    // "mm:ss" as the player's time field writes it.
    function timeText(seconds) {
        var minutes = Math.floor(seconds / 60);
        var s = Math.floor(seconds - minutes * 60 + 0.5);
        if (s >= 60) {
            minutes += 1;
            s -= 60;
        }
        return (minutes < 10 ? "0" : "") + minutes + ":" + (s < 10 ? "0" : "") + s;
    }
    function kbitText(v) {
        return v >= 10 || v === 0 ? Math.round(v).toString() : v.toFixed(1);
    }
    readonly property real totalSeconds: rows.second.length * step

    Rectangle {
        x: 4; y: 38; width: 272; height: 276
        radius: 4
        color: Theme.panel
        border.color: Theme.rule
    }
    Text {
        x: 10; y: 42
        text: "kbit/s"
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 9
    }
    Row {
        x: 100; y: 43
        spacing: 4
        Repeater {
            model: [["video", Theme.plotVideo], ["audio", Theme.plotAudio],
                    ["error", Theme.plotError], ["warning", Theme.plotWarning]]
            Row {
                spacing: 2
                Rectangle { width: 7; height: 7; y: 2; color: modelData[1] }
                Text {
                    text: modelData[0]
                    color: Theme.textDim
                    font.family: Theme.fontFamily
                    font.pixelSize: 9
                }
            }
        }
    }
    Repeater {
        model: [1, 0.5, 0]
        Text {
            x: 8; width: 24
            y: plot.y + plot.height * (1 - modelData) - 6
            horizontalAlignment: Text.AlignRight
            text: page.ready ? page.kbitText(page.peak * modelData) : ""
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: 9
        }
    }

    Canvas {
        id: plot
        objectName: "PlotCanvas"
        x: 36; y: 58; width: 234; height: 206
        readonly property int rowCount: page.rows.second.length
        readonly property int markCount: page.marks.length
        readonly property int gapCount: page.gaps.length
        onRowCountChanged: requestPaint()
        onMarkCountChanged: requestPaint()
        onGapCountChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d");
            ctx.reset();
            var w = width, h = height, n = rowCount, total = page.totalSeconds;
            ctx.fillStyle = Theme.backgroundLow;
            ctx.fillRect(0, 0, w, h);
            if (n === 0)
                return;
            var xOf = function (seconds) { return seconds * w / total; };
            ctx.globalAlpha = 0.45;
            ctx.fillStyle = Theme.plotGap;
            for (var g = 0; g < page.gaps.length; ++g) {
                var a = xOf(page.gaps[g][0] / 1000), b = xOf(Number(page.gaps[g][1]) / 1000);
                ctx.fillRect(a, 0, Math.max(1, b - a), h);
            }
            ctx.globalAlpha = 1;
            // A column a pixel at most: the mean of its rows.
            var bins = Math.min(n, Math.floor(w));
            for (var c = 0; c < bins; ++c) {
                var first = Math.floor(c * n / bins), last = Math.floor((c + 1) * n / bins);
                var v = 0, au = 0, keys = 0;
                for (var i = first; i < last; ++i) {
                    v += page.rows.video[i];
                    au += page.rows.audio[i];
                    keys += page.rows.keys[i];
                }
                v /= Math.max(1, last - first);
                au /= Math.max(1, last - first);
                var x0 = c * w / bins, bw = Math.max(1, w / bins - (bins * 3 <= w ? 1 : 0));
                var hv = v * h / page.peak, ha = au * h / page.peak;
                ctx.fillStyle = Theme.plotVideo;
                ctx.fillRect(x0, h - hv, bw, hv);
                ctx.fillStyle = Theme.plotAudio;
                ctx.fillRect(x0, h - hv - ha, bw, ha);
                if (keys > 0) {
                    ctx.fillStyle = Theme.plotKeyFrame;
                    ctx.fillRect(x0, h - 5, 1, 5);
                }
            }
            for (var pass = 0; pass < 2; ++pass) {
                for (var m = 0; m < page.marks.length; ++m) {
                    var error = page.marks[m][1] === "e";
                    if (error !== (pass === 1))
                        continue;
                    ctx.fillStyle = error ? Theme.plotError : Theme.plotWarning;
                    ctx.fillRect(Math.min(xOf(page.marks[m][0] / 1000), w - 2), 0, 2, h);
                }
            }
        }
        Rectangle {
            objectName: "PlotPointer"
            visible: page.hoverRow >= 0
            x: page.hoverRow < 0 ? 0 : (page.hoverRow + 0.5) * plot.width / Math.max(1, plot.rowCount)
            width: 1; height: parent.height
            color: Theme.text
            opacity: 0.6
        }
        MouseArea {
            id: pointerArea
            anchors.fill: parent
            hoverEnabled: true
        }
    }
    Text {
        x: plot.x; y: plot.y + plot.height + 3
        text: page.ready ? page.timeText(0) : ""
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 9
    }
    Text {
        x: plot.x + plot.width - width; y: plot.y + plot.height + 3
        text: page.ready ? page.timeText(page.totalSeconds) : ""
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 9
    }
    Text {
        objectName: "PlotReadout"
        x: 10; y: 290; width: 260
        elide: Text.ElideRight
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 11
        text: {
            if (!page.ready)
                return "Reading the file\u2026";
            if (plot.rowCount === 0)
                return "No audio or video";
            if (page.hoverRow < 0)
                return "Point at the plot for the rates";
            var i = page.hoverRow;
            var line = page.timeText(page.rows.second[i]) + "   video "
                    + page.kbitText(page.rows.video[i]) + "   audio "
                    + page.kbitText(page.rows.audio[i]) + " kbit/s";
            if (page.rows.findings[i] > 0)
                line += "   " + page.rows.findings[i] + " finding"
                        + (page.rows.findings[i] === 1 ? "" : "s");
            return line;
        }
    }
}
