import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

// The filled input field: background 0xFF14171E, corners 12, no visible border, hint text in
// the muted colour.
TextField {
    id: control

    color: Theme.text
    placeholderTextColor: Theme.inputHintColor
    font: Theme.font
    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    topInset: 0
    bottomInset: 0
    selectionColor: Theme.primary
    selectedTextColor: Theme.onPrimary
    Material.accent: Theme.primary

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 48
        color: Theme.inputFillColor
        radius: Theme.inputRadius
        border.width: 0
    }
}
