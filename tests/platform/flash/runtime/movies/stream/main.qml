import QtQuick
import Uzeraz.Movie 1.0

// Plays what the host asks for and reports the stream's events as commands.
Stage {
    id: stage
    declaredWidth: 320
    declaredHeight: 240
    frameRate: 30

    property var meta: ({})

    NetStream {
        id: stream
        onStatus: info => Movie.fscommand("status", info.code + " " + info.level)
        onMetaData: info => {
            stage.meta = info
            var names = []
            for (var name in info)
                names.push(name)
            Movie.fscommand("metaData", names.join(","))
        }
    }
    Sound { id: sound }
    Video {
        id: video
        anchors.fill: parent
        stream: stream
        onVideoWidthChanged: {
            if (videoWidth > 0)
                Movie.fscommand("onDimension", videoWidth + "x" + videoHeight)
        }
    }

    Component.onCompleted: {
        ExternalInterface.addCallback("play", function (path) { stream.play(path) })
        ExternalInterface.addCallback("pause", function () { stream.pause() })
        ExternalInterface.addCallback("resume", function () { stream.resume() })
        ExternalInterface.addCallback("seek", function (s) { stream.seek(s) })
        ExternalInterface.addCallback("close", function () { stream.close() })
        ExternalInterface.addCallback("time", function () { return stream.time })
        ExternalInterface.addCallback("duration", function () { return stream.duration })
        ExternalInterface.addCallback("bytes", function () {
            return [stream.bytesLoaded, stream.bytesTotal]
        })
        ExternalInterface.addCallback("size", function () {
            return [video.videoWidth, video.videoHeight]
        })
        ExternalInterface.addCallback("volume", function (v) {
            sound.volume = v
            return sound.volume
        })
        ExternalInterface.addCallback("meta", function (name) { return stage.meta[name] })
        ExternalInterface.addCallback("hide", function (hidden) { video.visible = !hidden })
    }
}
