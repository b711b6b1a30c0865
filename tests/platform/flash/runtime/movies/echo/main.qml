import QtQuick
import Uzeraz.Movie 1.0

// Echoes what the host sends, keeps its variables in _root, and reports its
// first frame, frames and resizes as commands.
Stage {
    id: stage
    declaredWidth: 320
    declaredHeight: 240
    frameRate: 25

    property int frames: 0

    Rectangle {
        anchors.fill: parent
        color: "#204080"
        Text {
            id: caption
            anchors.centerIn: parent
            color: "white"
            text: _root.Caption === undefined ? "" : _root.Caption
        }
        MouseArea {
            anchors.fill: parent
            onPressed: mouse => Movie.fscommand("pressed", mouse.x + "," + mouse.y)
            onReleased: mouse => Movie.fscommand("released", mouse.x + "," + mouse.y)
        }
    }

    Image {
        id: picture
        onStatusChanged: {
            if (status === Image.Error || status === Image.Ready)
                Movie.fscommand("image", status === Image.Ready ? "ready" : "error")
        }
    }

    Connections {
        target: _root
        function onValueChanged(name, value) {
            if (name === "Caption")
                Movie.fscommand("changed", name + "=" + value)
        }
    }

    onEnterFrame: {
        frames += 1
        _root.frames = frames
        if (frames === 3)
            Movie.fscommand("thirdFrame", "")
    }
    onResized: Movie.fscommand("resized", width + "x" + height)

    Component.onCompleted: {
        _root.FlashWidth = width
        _root.FlashHeight = height
        _root.PlayingState = -1
        _root.Ratio = 68.42105263157895
        _root.firstFrame = "done"
        ExternalInterface.addCallback("echo", function (v) { return v })
        ExternalInterface.addCallback("args", function () {
            return Array.prototype.slice.call(arguments)
        })
        ExternalInterface.addCallback("typeOf", function (v) {
            return v === null ? "null" : Array.isArray(v) ? "array" : typeof v
        })
        ExternalInterface.addCallback("nothing", function () {})
        ExternalInterface.addCallback("fail", function () { throw new Error("broken on purpose") })
        ExternalInterface.addCallback("command", function (name, args) {
            Movie.fscommand(name, args)
        })
        ExternalInterface.addCallback("getRoot", function (name) { return _root[name] })
        ExternalInterface.addCallback("mouse", function (show) {
            if (show) Mouse.show(); else Mouse.hide()
            return Mouse.visible
        })
        ExternalInterface.addCallback("caption", function () { return caption.text })
        ExternalInterface.addCallback("openLink", function (url) { return Movie.openLink(url) })
        ExternalInterface.addCallback("fetch", function (url) {
            var request = new XMLHttpRequest()
            request.onreadystatechange = function () {
                if (request.readyState === XMLHttpRequest.DONE)
                    Movie.fscommand("fetched", String(request.status))
            }
            request.open("GET", url)
            request.send()
        })
        ExternalInterface.addCallback("loadImage", function (url) { picture.source = url })
        Movie.fscommand("loaded", width + "x" + height)
    }
}
