import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A button of a call stage's title bar: a 22 px icon, light grey while active, darker otherwise.
ToolButton {
    id: button
    property int codePoint
    property string tip
    property bool active: false
    implicitWidth: 34
    implicitHeight: 34
    Accessible.name: tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    background: Rectangle {
        radius: Theme.brSm
        color: button.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
    }
    contentItem: Icon {
        codePoint: button.codePoint
        size: 22
        color: button.active ? "#B9BBBE" : "#72767D"
    }
}
