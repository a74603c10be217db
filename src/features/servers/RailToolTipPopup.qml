import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The popup of a rail icon's tooltip (see RailToolTip): beside the rail, level with the icon, so
// that it covers neither the icons below it nor the page.
AppToolTip {
    id: tip
    objectName: "railToolTip"
    // The icon's own area: the tooltip stands beside it.
    property Item target: null
    property bool shown: false
    parent: target
    visible: shown && text.length > 0
    x: target ? target.width + 12 : 0
    y: target ? (target.height - height) / 2 : 0
}
