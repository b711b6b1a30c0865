import QtQuick
import Uzeraz.Movie 1.0
import "Contract.js" as Contract
import "Theme.js" as Theme

// 13 x 13 close button; the window closes on the press, as caption buttons do.
Item {
    id: button
    property bool dimmed: false
    width: 13
    height: 13

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: area.pressed ? Theme.dangerPressed : (area.containsMouse ? Theme.danger : "transparent")
        Behavior on color { ColorAnimation { duration: 100 } }
    }
    Repeater {
        model: [45, -45]
        Rectangle {
            anchors.centerIn: parent
            width: 11
            height: 1.6
            radius: 0.8
            rotation: modelData
            color: area.containsMouse ? "white" : (button.dimmed ? Theme.textFaint : Theme.textDim)
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: Movie.fscommand(Contract.Command.CloseWindow, "")
    }
}
