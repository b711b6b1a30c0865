import QtQuick
import "Theme.js" as Theme
import "PlayerLogic.js" as Logic

// The volume slider: its knob runs from x -38 (silent) to 0 (full) over a
// 38 pixel track.
Item {
    id: slider
    objectName: "MCVolume"
    property var timeline
    readonly property real value: Logic.knobToVolume(knob.x)

    width: Logic.VolumeTrack
    height: 19

    function getValue() {
        return Logic.knobToVolume(knob.x);
    }
    function setValue(v) {
        knob.x = Logic.volumeToKnob(v);
    }

    Component.onCompleted: {
        setValue(timeline.currentSoundVolume());
        timeline.getMCVolume = getValue;
        timeline.setMCVolume = setValue;
    }
    Component.onDestruction: {
        if (timeline.getMCVolume === getValue) {
            timeline.getMCVolume = undefined;
            timeline.setMCVolume = undefined;
        }
    }

    Rectangle {
        y: (slider.height - height) / 2
        width: slider.width
        height: 3
        radius: 1.5
        color: Theme.track
    }
    Rectangle {
        y: (slider.height - height) / 2
        width: Logic.VolumeTrack + knob.x
        height: 3
        radius: 1.5
        color: slider.timeline && slider.timeline.muted ? Theme.textDim : Theme.accent
    }
    // The knob's coordinates start at the track's right end.
    Item {
        x: Logic.VolumeTrack
        y: slider.height / 2
        Item {
            id: knob
            objectName: "VolumeBar"
            x: 0
            Rectangle {
                x: -width / 2
                y: -height / 2
                width: area.pressed || area.containsMouse ? 11 : 9
                height: width
                radius: width / 2
                color: Theme.text
                Behavior on width {
                    NumberAnimation {
                        duration: 100
                    }
                }
            }
        }
    }
    MouseArea {
        id: area
        x: -4
        width: slider.width + 8
        height: slider.height
        hoverEnabled: true
        function drag(mx) {
            knob.x = Logic.clampKnob(mx - 4 - Logic.VolumeTrack);
            slider.timeline.setVolume(slider.getValue());
        }
        onPressed: mouse => drag(mouse.x)
        onPositionChanged: mouse => {
            if (pressed)
                drag(mouse.x);
        }
    }
}
