import QtQuick
import "Contract.js" as Contract
import "Theme.js" as Theme
import "PlayerLogic.js" as Logic

// The window's title strip: drags the window (through the host's hit test),
// holds the caption and the close and minimise buttons.
Item {
    id: bar
    objectName: "CaptionBar"
    property bool active: true
    property string title: Logic.CaptionText
    signal closePressed
    signal minimizePressed

    width: 330
    height: Theme.captionBarHeight
    state: "Show"
    states: [
        State {
            name: "Show"
            PropertyChanges {
                target: bar
                visible: true
            }
        },
        State {
            name: "Hide"
            PropertyChanges {
                target: bar
                visible: false
            }
        }
    ]

    function resize(c) {
        bar.width = c.width;
        bg.width = c.width;
        closeBut.x = c.closeX;
        minBut.x = c.minX;
        capTextField.width = c.fieldWidth;
    }

    // A move on the strip itself, nothing on its buttons or outside it.
    function hit(x, y) {
        if (!Logic.inside(x, y, 0, 0, bg.width, bg.height))
            return Contract.Drag.None;
        if (Logic.inside(x, y, closeBut.x, closeBut.y, closeBut.width, closeBut.height))
            return Contract.Drag.None;
        if (Logic.inside(x, y, minBut.x, minBut.y, minBut.width, minBut.height))
            return Contract.Drag.None;
        return Contract.Drag.Move;
    }

    Rectangle {
        id: bg
        objectName: "bg"
        width: 330
        height: Theme.captionBarHeight
        state: bar.active ? "active" : "inactive"
        states: [
            State {
                name: "active"
                PropertyChanges {
                    target: bg
                    color: Theme.captionActive
                }
                PropertyChanges {
                    target: line
                    opacity: 1
                }
            },
            State {
                name: "inactive"
                PropertyChanges {
                    target: bg
                    color: Theme.captionInactive
                }
                PropertyChanges {
                    target: line
                    opacity: 0.25
                }
            }
        ]
        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }
        Rectangle {
            id: line
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.captionLine
            Behavior on opacity {
                NumberAnimation {
                    duration: 150
                }
            }
        }
    }
    Text {
        id: capTextField
        objectName: "CapTextField"
        x: 8
        width: 305
        height: 26
        rightPadding: 32
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideMiddle
        text: bar.title
        color: bar.active ? Theme.text : Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
    }
    IconButton {
        id: minBut
        objectName: "MinBut"
        x: 294
        y: 5
        width: 16
        height: 16
        iconSize: 12
        radius: 3
        icon: "minimize"
        tip: "Minimize"
        color: bar.active ? Theme.text : Theme.textDim
        onPressed: bar.minimizePressed()
    }
    IconButton {
        id: closeBut
        objectName: "CloseBut"
        x: 311.5
        y: 5
        width: 16
        height: 16
        iconSize: 12
        radius: 3
        icon: "close"
        tip: "Close"
        hoverColor: Theme.danger
        pressedColor: Theme.dangerPressed
        color: bar.active ? Theme.text : Theme.textDim
        onPressed: bar.closePressed()
    }
}
