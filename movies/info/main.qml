import QtQuick
import Uzeraz.Movie 1.0
import "Contract.js" as Contract
import "Theme.js" as Theme

// The Information window: three pages, "Info", "Extend Info" and "Picture".
Stage {
    id: stage
    declaredWidth: 280
    declaredHeight: 320
    frameRate: 12

    property string currentPage: "Info"

    // The tabs are buttons that act on release: a press on them must not
    // start a window drag, which would take the release away from them.
    function ptInRect(x, y) {
        if (x < 0 || y < 0 || x >= caption.width || y >= caption.height)
            return Contract.Drag.None;
        var inTabs = tabs.mapFromItem(stage, x, y);
        return tabs.childAt(inTabs.x, inTabs.y) ? Contract.Drag.None : Contract.Drag.Move;
    }
    function setWindowActive(flag) {
        caption.frame = flag ? 1 : 2;
    }
    // Runs each time the first page is entered, as the first frame does.
    function startFrame() {
        _root[Contract.Variable.FlashWidth] = stage.declaredWidth;
        _root[Contract.Variable.FlashHeight] = stage.declaredHeight;
        ExternalInterface.addCallback(Contract.Callback.ptInRect, ptInRect);
        ExternalInterface.addCallback(Contract.Callback.SetWindowActive, setWindowActive);
    }
    function gotoPage(name) {
        currentPage = name;
        if (name === "Info")
            startFrame();
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    Loader {
        objectName: "page"
        anchors.fill: parent
        sourceComponent: stage.currentPage === "Info" ? infoPage
                         : stage.currentPage === "Picture" ? plotPage : extendPage
    }
    Component { id: infoPage; InfoPage {} }
    Component { id: extendPage; ExtendPage {} }
    Component { id: plotPage; PlotPage {} }

    CaptionBar {
        id: caption
        width: stage.width
        title: "Info"
        closeButton.x: 262
        closeButton.y: 7
        Row {
            id: tabs
            x: 44
            y: 4
            spacing: 4
            TabButton {
                objectName: "InfoTab"
                label: "Info"
                current: stage.currentPage === "Info"
                onActivated: stage.gotoPage("Info")
            }
            TabButton {
                objectName: "ExtendInfoTab"
                label: "Extend Info"
                current: stage.currentPage === "Extend Info"
                onActivated: stage.gotoPage("Extend Info")
            }
            TabButton {
                objectName: "PictureTab"
                label: "Picture"
                current: stage.currentPage === "Picture"
                onActivated: stage.gotoPage("Picture")
            }
        }
    }

    Component.onCompleted: startFrame()
}
