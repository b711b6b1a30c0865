import QtQuick
import Uzeraz.Movie 1.0

// A trivial callback for round trips, and a stream that reports its first
// decoded frame.
Stage {
    declaredWidth: 640
    declaredHeight: 360

    NetStream {
        id: stream
    }
    Video {
        anchors.fill: parent
        stream: stream
        onVideoWidthChanged: Movie.fscommand("firstFrame", videoWidth + "x" + videoHeight)
    }

    Component.onCompleted: {
        ExternalInterface.addCallback("add", function (a, b) { return a + b })
        ExternalInterface.addCallback("play", function (path) { stream.play(path) })
    }
}
