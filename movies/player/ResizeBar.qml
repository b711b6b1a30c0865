import QtQuick
import "Theme.js" as Theme

// The resize grip: a 12 x 12 square in the bottom-right corner; the host
// resizes the window when its hit test lands here.
Item {
    id: grip
    objectName: "ResizeBar"
    x: 316
    y: 293
    width: 12
    height: 12
    state: "Show"
    states: [
        State {
            name: "Show"
            PropertyChanges {
                target: grip
                visible: true
            }
        },
        State {
            name: "Hide"
            PropertyChanges {
                target: grip
                visible: false
            }
        }
    ]

    function hit(x, y) {
        return x >= grip.x && x < grip.x + 12 && y >= grip.y && y < grip.y + 12;
    }

    // Six dots in a triangle pointing at the corner.
    Repeater {
        model: [[8, 0], [4, 4], [8, 4], [0, 8], [4, 8], [8, 8]]
        Rectangle {
            required property var modelData
            x: modelData[0] + 1
            y: modelData[1] + 1
            width: 2.5
            height: 2.5
            radius: 1.25
            color: Theme.textDim
        }
    }
}
