import QtQuick
import Uzeraz.Movie 1.0

Stage {
    declaredWidth: 100
    declaredHeight: 100
    Rectangle { colour: "red" }
}
