import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// An icon button of the voice bar: 22 px, light grey while active, grey otherwise, dimmed and
// inert without an action.
ToolButton {
    id: button
    property int codePoint
    property string tip
    property bool active: false
    property bool actionable: true
    enabled: actionable
    implicitWidth: 30
    implicitHeight: 32
    Accessible.name: tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    // A disabled button still explains itself on hover.
    hoverEnabled: true
    background: Rectangle {
        radius: 8
        color: button.hovered && button.actionable ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
    }
    contentItem: Icon {
        codePoint: button.codePoint
        size: 22
        color: button.active && button.actionable ? "#B9BBBE" : "#72767D"
        opacity: button.actionable ? 1 : 0.4
    }
}
