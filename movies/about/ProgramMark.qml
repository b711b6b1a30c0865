import QtQuick

// The program's mark, drawn to match its icon: a play symbol on a film frame.
Item {
    id: mark
    width: 56
    height: 56
    readonly property real u: width / 256

    Rectangle {
        x: 8 * mark.u; y: 8 * mark.u
        width: 240 * mark.u; height: 240 * mark.u
        radius: 52 * mark.u
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#2b6ff2" }
            GradientStop { position: 1; color: "#5a2bc9" }
        }
    }
    Rectangle {
        x: 40 * mark.u; y: 56 * mark.u
        width: 176 * mark.u; height: 144 * mark.u
        radius: 18 * mark.u
        color: "#171b25"
    }
    Repeater {
        model: 10
        Rectangle {
            x: (index < 5 ? 50 : 192) * mark.u
            y: (68 + 26 * (index % 5)) * mark.u
            width: 14 * mark.u; height: 12 * mark.u
            radius: 3 * mark.u
            color: "#e9eefb"
            opacity: 0.9
        }
    }
    Rectangle {
        x: 74 * mark.u; y: 68 * mark.u
        width: 108 * mark.u; height: 120 * mark.u
        radius: 8 * mark.u
        color: "#263049"
    }
    Canvas {
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d");
            var u = mark.u;
            ctx.reset();
            var g = ctx.createLinearGradient(106 * u, 90 * u, 166 * u, 166 * u);
            g.addColorStop(0, "#ffb347");
            g.addColorStop(1, "#ff5e3a");
            ctx.fillStyle = g;
            ctx.beginPath();
            ctx.moveTo(106 * u, 94 * u);
            ctx.quadraticCurveTo(106 * u, 86 * u, 113 * u, 90 * u);
            ctx.lineTo(162 * u, 120 * u);
            ctx.quadraticCurveTo(169 * u, 128 * u, 162 * u, 136 * u);
            ctx.lineTo(113 * u, 166 * u);
            ctx.quadraticCurveTo(106 * u, 170 * u, 106 * u, 162 * u);
            ctx.closePath();
            ctx.fill();
        }
    }
}
