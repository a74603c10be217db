import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

// The main button of a dialog: a small progress indicator in place of its label while busy.
AppButton {
    id: control

    property bool busy: false

    contentItem: Item {
        implicitWidth: Math.max(label.implicitWidth, 20)
        implicitHeight: Math.max(label.implicitHeight, 20)
        Text {
            id: label
            anchors.centerIn: parent
            visible: !control.busy
            text: control.text
            font: control.font
            color: control.textColor
            opacity: control.enabled ? 1 : 0.38
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: control.busy
            running: visible
            width: 20
            height: 20
            Material.accent: control.textColor
        }
    }
}
