import QtQuick
import "Contract.js" as Contract
import "Theme.js" as Theme

// Second page: where the metadata and the file disagree, when they do, then
// how the tracks are coded and the metadata text below, scrolled as one text
// with the scroll track. The slider's y (52 to 242) and the text's scroll are
// tied by scroll = (p - 52) * maxscroll / 190.
Item {
    id: page
    anchors.fill: parent

    readonly property real sliderTop: 52
    readonly property real sliderBottom: 242

    function scrollFromSlider() {
        textField.scroll = (slider.y - sliderTop) * textField.maxscroll / (sliderBottom - sliderTop);
    }
    function moveSlider(delta) {
        slider.y = Math.min(Math.max(slider.y + delta, sliderTop), sliderBottom);
        scrollFromSlider();
    }

    Rectangle {
        // Ends short of the scroll track, which stands at x 260.
        x: 4; y: 38; width: 254; height: 276
        radius: 4
        color: Theme.panel
        border.color: Theme.rule
    }

    // A short block: the metadata text below keeps most of the panel.
    Text {
        id: disagreements
        objectName: "DisagreementsText"
        x: 8; y: 42; width: 249
        visible: text.length > 0
        text: {
            var value = _root[Contract.Variable.Disagreements];
            return value === undefined ? "" : String(value);
        }
        wrapMode: Text.Wrap
        maximumLineCount: 8
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.danger
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
    Rectangle {
        objectName: "DisagreementsRule"
        visible: disagreements.visible
        x: 8; y: disagreements.y + disagreements.height + 3; width: 249; height: 1
        color: Theme.rule
    }

    Item {
        id: textField
        objectName: "ExtendTextField"
        readonly property real topOffset: disagreements.visible ? disagreements.height + 7 : 0
        x: 8; y: 42 + topOffset; width: 249; height: 268 - topOffset
        clip: true

        // Text-field scrolling counts lines: scroll 1 shows the first line,
        // maxscroll is the largest first line that still fills the field. The
        // facts' lines count as lines of the text.
        property real scroll: 1
        property alias text: body.text
        readonly property real lineHeight: body.lineCount > 0 ? body.contentHeight / body.lineCount : 1
        readonly property int lineCount: facts.lineCount + body.lineCount
        readonly property int visibleLines: Math.max(1, Math.floor(height / lineHeight))
        readonly property int maxscroll: Math.max(1, lineCount - visibleLines + 1)
        readonly property int firstLine: Math.min(Math.max(Math.floor(scroll), 1), maxscroll)

        FactLines {
            id: facts
            objectName: "FactLines"
            width: parent.width
            lineHeight: textField.lineHeight
            y: -(textField.firstLine - 1) * textField.lineHeight
        }
        TextEdit {
            id: body
            width: parent.width
            y: facts.y + facts.lineCount * textField.lineHeight
            readOnly: true
            selectByMouse: false
            activeFocusOnPress: false
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: _root.MetaInfo === undefined ? "MetaInfo" : String(_root.MetaInfo)
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }

    Rectangle {
        x: 263; y: 52; width: 10; height: 245
        radius: 5
        color: Theme.background
    }
    ScrollArrow {
        objectName: "UpBut"
        x: 260; y: 37.5
        up: true
        onActivated: page.moveSlider(-10)
    }
    ScrollArrow {
        objectName: "DownBut"
        x: 260; y: 296.5
        up: false
        onActivated: page.moveSlider(10)
    }
    Rectangle {
        id: slider
        objectName: "slider"
        x: 260; y: page.sliderTop
        width: 16; height: 55
        radius: 5
        color: dragArea.pressed ? Theme.accent : (dragArea.containsMouse ? "#4a5563" : "#3a424e")
        Behavior on color { ColorAnimation { duration: 100 } }
        MouseArea {
            id: dragArea
            anchors.fill: parent
            hoverEnabled: true
            drag.target: slider
            drag.axis: Drag.YAxis
            drag.minimumY: page.sliderTop
            drag.maximumY: page.sliderBottom
            drag.threshold: 0
            onPositionChanged: if (pressed) page.scrollFromSlider()
        }
    }
}
