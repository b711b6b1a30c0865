import QtQuick
import QtQuick.Shapes

// A vector icon drawn on a 16 x 16 grid and scaled to the item's size.
Item {
    id: icon
    property string name: ""
    property color color: "white"
    implicitWidth: 16
    implicitHeight: 16

    readonly property var fills: ({
        "play": "M4.5 2.5 L13.5 8 L4.5 13.5 Z",
        "pause": "M3.5 2.5 H6.5 V13.5 H3.5 Z M9.5 2.5 H12.5 V13.5 H9.5 Z",
        "open": "M1.5 3.5 H6.5 L8 5 H14.5 V13 H1.5 Z",
        "sound": "M1.5 6 H4.5 L8.5 2.5 V13.5 L4.5 10 H1.5 Z",
        "muted": "M1.5 6 H4.5 L8.5 2.5 V13.5 L4.5 10 H1.5 Z"
    })
    readonly property var strokes: ({
        "close": "M4 4 L12 12 M12 4 L4 12",
        "minimize": "M4 11.5 L12 11.5",
        "fullscreen": "M2 6 V2 H6 M10 2 H14 V6 M14 10 V14 H10 M6 14 H2 V10",
        "sound": "M10.5 5.5 Q12.2 8 10.5 10.5 M12.3 3.5 Q15.6 8 12.3 12.5",
        "muted": "M10.5 5.5 L14.5 10.5 M14.5 5.5 L10.5 10.5"
    })

    Shape {
        width: 16
        height: 16
        scale: Math.min(icon.width, icon.height) / 16
        anchors.centerIn: parent
        antialiasing: true
        ShapePath {
            strokeWidth: -1
            fillColor: icon.color
            PathSvg {
                path: icon.fills[icon.name] || ""
            }
        }
        ShapePath {
            strokeWidth: 1.6
            strokeColor: icon.color
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg {
                path: icon.strokes[icon.name] || ""
            }
        }
    }
}
