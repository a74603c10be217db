import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The tooltip of a rail icon: beside the rail, level with the icon, so that it covers neither the
// icons below it nor the page. Shown while `shown` holds, after `delay`.
AppToolTip {
    id: tip
    objectName: "railToolTip"
    property bool shown: false
    visible: shown && text.length > 0
    // Beside its parent, the icon's own area.
    x: parent ? parent.width + 12 : 0
    y: parent ? (parent.height - height) / 2 : 0
}
