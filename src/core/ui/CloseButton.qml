import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

// An icon button with a cross in the muted colour and a tooltip.
ToolButton {
    id: control

    property string toolTip: ""
    property real iconSize: 24
    property real splashRadius: 20

    implicitWidth: 48
    implicitHeight: 48
    padding: 0
    hoverEnabled: true
    ToolTip.visible: hovered && toolTip.length > 0
    ToolTip.delay: 500
    ToolTip.text: toolTip
    Accessible.name: toolTip

    contentItem: Item {
        implicitWidth: control.iconSize
        implicitHeight: control.iconSize
        Repeater {
            model: [45, -45]
            Rectangle {
                required property int modelData
                anchors.centerIn: parent
                width: control.iconSize * 0.75
                height: Math.max(1.5, control.iconSize / 12)
                radius: height / 2
                rotation: modelData
                antialiasing: true
                color: Theme.muted
            }
        }
    }

    background: Rectangle {
        anchors.centerIn: parent
        width: control.splashRadius * 2
        height: width
        radius: control.splashRadius
        color: Theme.text
        opacity: control.down ? 0.12 : (control.hovered || control.visualFocus ? 0.08 : 0)
    }
}
