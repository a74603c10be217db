import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A square button showing one icon (a code point, see Icons), with the same rounded hover and
// focus look as the text button and an optional tooltip. A checked button (a toggle that is on)
// is drawn highlighted: a bright icon on a light wash.
AbstractButton {
    id: control

    property int codePoint: 0
    property real iconSize: 18
    property color iconColor: Theme.muted
    property string toolTip

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    Accessible.name: toolTip

    contentItem: Icon {
        codePoint: control.codePoint
        size: control.iconSize
        color: (control.hovered || control.checked) && control.enabled ? Theme.text : control.iconColor
        opacity: control.enabled ? 1 : 0.38
    }

    background: Rectangle {
        radius: Theme.brSm
        color: Qt.rgba(1, 1, 1, !control.enabled ? 0 : control.down ? 0.12 : control.checked ? 0.1 : control.hovered ? 0.06 : 0)
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.primary
    }

    // A press hides the tip until the pointer leaves: a dialog that the click opens covers the
    // button, which then hears no leave and would keep its tip on screen behind the dialog.
    property bool _tipAllowed: true
    onPressed: _tipAllowed = false
    onHoveredChanged: if (!hovered) _tipAllowed = true
    ToolTip.visible: toolTip.length > 0 && hovered && _tipAllowed
    ToolTip.delay: 500
    ToolTip.text: toolTip
}
