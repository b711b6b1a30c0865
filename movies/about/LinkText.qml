import QtQuick
import Uzeraz.Movie 1.0
import "Theme.js" as Theme

// A text that opens its address in the user's browser when clicked.
Text {
    id: link
    property string url
    color: area.containsMouse ? Theme.accentHover : Theme.accent
    font.family: Theme.fontFamily
    font.pixelSize: 11
    font.underline: area.containsMouse

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: Movie.openLink(link.url)
    }
}
