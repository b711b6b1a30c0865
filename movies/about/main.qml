import QtQuick
import Uzeraz.Movie 1.0
import "Contract.js" as Contract
import "Theme.js" as Theme

// The About window: product name, the version the host writes into
// product_version, and two credit links.
Stage {
    id: stage
    declaredWidth: 320
    declaredHeight: 220
    frameRate: 12

    function ptInRect(x, y) {
        var inCaption = x >= 0 && x < caption.width && y >= 0 && y < caption.height;
        return inCaption ? Contract.Drag.Move : Contract.Drag.None;
    }
    function setWindowActive(flag) {
        caption.frame = flag ? 1 : 2;
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.background }
            GradientStop { position: 1; color: Theme.backgroundLow }
        }
    }

    ProgramMark {
        x: 22
        y: 48
    }
    Text {
        x: 92
        y: 46
        text: "Tavrin ZAZ Uzeraz"
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
    }
    // Read-only; shows its variable's name until the host writes it.
    Text {
        objectName: "product_version"
        x: 92
        y: 72
        width: 220
        wrapMode: Text.Wrap
        readonly property var version: _root[Contract.Variable.product_version]
        text: version !== undefined ? String(version) : Contract.Variable.product_version
        color: Theme.accent
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
    Text {
        x: 92
        y: 96
        width: 210
        wrapMode: Text.Wrap
        text: "A player for Flash Video files on the Linux desktop."
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }

    Rectangle {
        x: 22
        y: 146
        width: 276
        height: 1
        color: Theme.rule
    }
    Row {
        x: 22
        y: 158
        spacing: 18
        LinkText { text: "Playback by mpv"; url: "https://mpv.io/" }
        LinkText { text: "Built with Qt"; url: "https://www.qt.io/" }
    }
    Text {
        x: 22
        y: 190
        text: "Copyright \u00a9 Tavrin Digital"
        color: Theme.textFaint
        font.family: Theme.fontFamily
        font.pixelSize: 10
    }

    CaptionBar {
        id: caption
        width: stage.width
        title: "About"
        closeButton.x: 298.3
        closeButton.y: 7.2
    }

    Component.onCompleted: {
        _root[Contract.Variable.FlashWidth] = stage.width;
        _root[Contract.Variable.FlashHeight] = stage.height;
        ExternalInterface.addCallback(Contract.Callback.ptInRect, ptInRect);
        ExternalInterface.addCallback(Contract.Callback.SetWindowActive, setWindowActive);
    }
}
