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
        objectName: "field_" + row.variable
        x: row.fieldX
        width: row.width - row.fieldX - 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.unit === "" ? row.value : row.value + " " + row.unit
        elide: Text.ElideMiddle
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }
}
