import QtQuick
import QtQuick.Controls

// The tooltip of a rail icon: beside the rail, level with the icon, so that it covers neither the
// icons below it nor the page. Shown while `shown` holds, after `delay`.
ToolTip {
    id: tip
    objectName: "railToolTip"
    // The icon it stands beside (its parent by default).
    property Item icon: parent
    property bool shown: false
    visible: shown && text.length > 0
    x: icon ? icon.width + 12 : 0
    y: icon ? (icon.height - height) / 2 : 0
}
