import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The popup of a rail icon's tooltip (see RailToolTip): beside the rail, level with the icon, so
// that it covers neither the icons below it nor the page. It stands over the channel list, so it
// goes the moment the pointer leaves the icon, without fading out: a fading popup takes the
// press meant for the channel row under it.
AppToolTip {
    id: tip
    objectName: "railToolTip"
    // The icon's own area: the tooltip stands beside it.
    property Item target: null
    property bool shown: false
    parent: target
    visible: shown && text.length > 0
    exit: null
    x: target ? target.width + 12 : 0
    y: target ? (target.height - height) / 2 : 0
}
