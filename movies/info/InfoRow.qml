import QtQuick
import "Theme.js" as Theme

// One label and the field bound to a movie variable. A field the host never
// wrote shows its variable's name.
Item {
    id: row
    property string label
    property string variable
    property string unit: ""
    property real labelX: 11
    property real fieldX: 98
    // The page raises a row while it shows its whole text, over the rows below.
    readonly property bool showingFullText: fieldHover.hovered && field.truncated
    readonly property string value: {
        var v = _root[variable];
        return v === undefined ? variable : String(v);
    }
    width: parent ? parent.width : 280
    height: 19

    Text {
        objectName: "label_" + row.variable
        x: row.labelX
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
    Text {
        id: field
        objectName: "field_" + row.variable
        x: row.fieldX
        width: row.width - row.fieldX - 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.unit === "" ? row.value : row.value + " " + row.unit
        elide: Text.ElideMiddle
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 11
        HoverHandler {
            id: fieldHover
        }
    }
    // A field cut short shows the whole text while the pointer is on it.
    Rectangle {
        objectName: "fullText_" + row.variable
        visible: row.showingFullText
        x: Math.max(2, Math.min(field.x - 4, row.width - width - 2))
        y: field.y + field.height + 2
        z: 10
        width: Math.min(fullText.implicitWidth + 8, row.width - 4)
        height: fullText.implicitHeight + 4
        radius: 3
        color: Theme.panel
        border.color: Theme.rule
        Text {
            id: fullText
            objectName: "fullTextLabel_" + row.variable
            x: 4
            y: 2
            width: parent.width - 8
            text: field.text
            wrapMode: Text.WrapAnywhere
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }
}
