import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// One entry of a MenuRoute.
MenuItem {
    id: menuItem
    property var value
    property color textColor: Theme.text
    contentItem: Text {
        text: menuItem.text
        font: Theme.font
        color: menuItem.textColor
        opacity: menuItem.enabled ? 1 : 0.38
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
