import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// A small rounded button over the model: 18 px glyph inside a 4 px inset, tooltip, ripple.
AbstractButton {
    id: button
    property string iconKind: "download"
    property color iconColor: "#B9BBBE"
    property string tip: ""
    implicitWidth: 26
    implicitHeight: 26
    hoverEnabled: true
    Accessible.name: tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    ToolTip.delay: 500

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0x17 / 255, 0x1A / 255, 0x21 / 255, 0.82)
        clip: true
        Ripple {
            width: parent.width
            height: parent.height
            clipRadius: 8
            pressed: button.pressed
            anchor: button
            active: button.down || button.visualFocus || button.hovered
            color: button.Material.rippleColor
        }
    }
    contentItem: Item {
        Model3dIcon {
            anchors.centerIn: parent
            size: 18
            kind: button.iconKind
            color: button.iconColor
        }
    }
}
