import QtQuick
import "Theme.js" as Theme

// The second page's facts, a line each above the metadata text and scrolled
// with it: how the video and the audio are coded. The rows follow the host's
// table (flv/facts/FlvInfoFields.cpp, the second page's rows), in its order
// and with its labels; a test holds the two together. A fact the host sent
// as empty is one the file does not tell: its line is left out, and a
// heading with no line under it too. One never written shows its variable's
// name, as every field does.
Column {
    id: block
    property real lineHeight: 14

    readonly property var rows: [
        { heading: "Video" },
        { label: "Profile:", variable: "video_profile" },
        { label: "Level:", variable: "video_level" },
        { label: "Chroma:", variable: "video_chroma" },
        { label: "Bit depth:", variable: "video_bitdepth" },
        { label: "Aspect:", variable: "video_aspect" },
        { label: "Key frames:", variable: "video_keyframes" },
        { label: "Key interval:", variable: "video_keyinterval" },
        { label: "Starts at:", variable: "video_start" },
        { label: "Bytes:", variable: "video_bytes" },
        { heading: "Audio" },
        { label: "Profile:", variable: "audio_profile" },
        { label: "Bit rate mode:", variable: "audio_ratemode" },
        { label: "Starts at:", variable: "audio_start" },
        { label: "Bytes:", variable: "audio_bytes" }
    ]

    function valueOf(variable) {
        var v = _root[variable];
        return v === undefined ? variable : String(v);
    }
    function headingShown(index) {
        for (var i = index + 1; i < rows.length && !rows[i].heading; ++i) {
            if (valueOf(rows[i].variable) !== "")
                return true;
        }
        return false;
    }
    // The lines shown, with the blank one before the metadata when any is.
    readonly property int lineCount: {
        var count = 0;
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i].heading ? headingShown(i) : valueOf(rows[i].variable) !== "")
                ++count;
        }
        return count > 0 ? count + 1 : 0;
    }

    Repeater {
        model: block.rows
        Item {
            readonly property bool shown: modelData.heading ? block.headingShown(index)
                                                            : block.valueOf(modelData.variable) !== ""
            visible: shown
            width: block.width
            height: shown ? block.lineHeight : 0
            Text {
                objectName: modelData.heading ? "factHeading_" + modelData.heading
                                              : "factLabel_" + modelData.variable
                x: modelData.heading ? 0 : 8 // rows under their heading, as on the first page
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.heading ? modelData.heading : modelData.label
                color: modelData.heading ? Theme.heading : Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.bold: !!modelData.heading
            }
            Text {
                objectName: modelData.heading ? "" : "fact_" + modelData.variable
                visible: !modelData.heading
                x: 100
                width: parent.width - x
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.heading ? "" : block.valueOf(modelData.variable)
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }
    Item {
        width: block.width
        height: block.lineCount > 0 ? block.lineHeight : 0
    }
}
