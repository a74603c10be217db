import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

// The house's switch: the accent colour when on, and controlled like the dropdown. It shows
// `value` and only reports a wish through `changeRequested`; it flips once the owner's value
// changes, so a refused or failed save never leaves it showing what was not stored.
Switch {
    id: control

    property bool value: false
    signal changeRequested(bool value)

    checked: value
    Material.accent: Theme.primary
    onToggled: {
        const wanted = checked
        checked = Qt.binding(function() { return control.value })
        control.changeRequested(wanted)
    }
}
