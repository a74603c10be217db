import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

// The main button of a dialog or page: while busy, a small progress indicator in the label's colour in
// place of the label, on the button's full colour.
AppButton {
    id: control

    contentItem: Item {
        implicitWidth: Math.max(label.implicitWidth, 20)
        implicitHeight: Math.max(label.implicitHeight, 20)
        Text {
            id: label
            anchors.centerIn: parent
            visible: !control.busy
            textFormat: Text.PlainText
            text: control.text
            font: control.font
            color: control.textColor
            opacity: control.enabled ? 1 : 0.38
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: control.busy
            running: visible
            width: 24
            height: 24
            Material.accent: control.textColor
        }
    }
}
