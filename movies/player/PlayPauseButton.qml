import QtQuick
import "Contract.js" as Contract
import "Theme.js" as Theme

// The round play/pause button: a pause symbol while playing, a play symbol
// otherwise. It follows the playing state through a state listener.
Item {
    id: button
    objectName: "PlayBut"
    property var timeline
    property bool playing: false
    readonly property string symbol: playing ? "pause" : "play"

    width: 30
    height: 30

    function onState(n) {
        button.playing = n === Contract.Playing.Playing;
    }
    Component.onCompleted: {
        button.playing = timeline.playingState === Contract.Playing.Playing;
        timeline.addStateListener(onState);
    }
    Component.onDestruction: timeline.removeStateListener(onState)

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: area.pressed ? Qt.darker(Theme.accent, 1.25) : area.containsMouse ? Theme.accentHover : Theme.accent
        scale: area.pressed ? 0.94 : 1
        Behavior on color {
            ColorAnimation {
                duration: 120
            }
        }
        Behavior on scale {
            NumberAnimation {
                duration: 80
            }
        }
    }
    Icon {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: button.playing ? 0 : 1
        width: 14
        height: 14
        name: button.symbol
        color: "white"
    }
    Tip {
        target: button
        text: button.playing ? "Pause (Space)" : "Play (Space)"
        hovered: area.containsMouse
        pressed: area.pressed
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.timeline.pausePlay()
    }
}
