import QtQuick

// First page: the file, video and audio properties, one row each.
Item {
    id: page
    anchors.fill: parent

    // Rows stand about 19 pixels apart, their tops from y 40 down to y 293.
    // The fields follow the host's table of them (flv/facts/FlvInfoFields.cpp), in
    // its order and with its labels; a test holds the two together.
    readonly property var rows: [
        { label: "FLV name:", variable: "flv_name" },
        { label: "Duration:", variable: "duration" },
        { label: "FLV size:", variable: "filesize" },
        { heading: "Video" },
        { label: "Encoder:", variable: "video_codec", section: true },
        { label: "Dimension:", variable: "video_dimension", section: true },
        { label: "Frame rate:", variable: "video_framerate", section: true },
        { label: "Bit rate:", variable: "video_bitrate", section: true, unit: "kbps" },
        { label: "Total frames:", variable: "video_totalframes", section: true },
        { heading: "Audio" },
        { label: "Encoder:", variable: "audio_codec", section: true },
        { label: "Sample rate:", variable: "audio_samplerate", section: true },
        { label: "Channels:", variable: "audio_channels", section: true },
        { label: "Bit rate:", variable: "audio_bitrate", section: true, unit: "kbps" }
    ]

    Repeater {
        model: page.rows
        Loader {
            y: Math.round(40 + index * (293 - 40) / (page.rows.length - 1))
            width: page.width
            // Later rows are drawn over earlier ones, and so over a full text.
            z: item && item.showingFullText ? 1 : 0
            sourceComponent: modelData.heading ? headingRow : infoRow
            property var spec: modelData
        }
    }
    Component {
        id: headingRow
        SectionHeading { label: spec.heading }
    }
    Component {
        id: infoRow
        InfoRow {
            label: spec.label
            variable: spec.variable
            unit: spec.unit || ""
            labelX: spec.section ? 29 : 11
            fieldX: spec.section ? 138 : 98
        }
    }
}
