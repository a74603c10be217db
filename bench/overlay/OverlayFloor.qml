import QtQuick
import QtQuick.Window

// The floor of the overlay benchmark: a bare transparent, frameless window with one small item.
Window {
    visible: true
    width: 400
    height: 64
    color: "transparent"
    flags: Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.Tool | Qt.WindowTransparentForInput
    Rectangle { x: 14; y: 14; width: 40; height: 40; radius: 20; color: "#7C4DFF" }
}
