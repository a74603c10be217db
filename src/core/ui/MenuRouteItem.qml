import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// One entry of a house menu: an optional status dot and icon before the text.
MenuItem {
    id: menuItem
    property var value
    property color textColor: Theme.text
    // A code point of the icon font shown before the text; 0: none.
    property int iconCodePoint: 0
    // A status dot shown before the text (12 px, in this colour); transparent: none.
    property color dotColor: "transparent"
    implicitHeight: 48
    hoverEnabled: true
    // The entry under the pointer or the arrow keys in the house's selection colour, as in the
    // dropdowns, rather than Material's grey highlight and ripple.
    background: Rectangle {
        color: menuItem.down ? Qt.rgba(Theme.selection.r, Theme.selection.g, Theme.selection.b, 0.3)
                             : menuItem.highlighted ? Theme.selection : "transparent"
    }
    // The width that shows the whole text beside its icon and dot.
    readonly property real naturalWidth: leftPadding + rightPadding + Math.ceil(label.implicitWidth) + 1
                                         + (iconCodePoint !== 0 ? 26 : 0) + (dotColor.a > 0 ? 20 : 0)
    contentItem: Row {
        spacing: 8
        opacity: menuItem.enabled ? 1 : 0.38
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: menuItem.dotColor.a > 0
            width: 12
            height: 12
            radius: 6
            color: menuItem.dotColor
            border.width: 2
            border.color: "#0F1117"
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: menuItem.iconCodePoint !== 0
            codePoint: menuItem.iconCodePoint
            size: 18
            color: menuItem.textColor
        }
        Text {
            id: label
            objectName: "menuEntryText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (menuItem.iconCodePoint !== 0 ? 26 : 0) - (menuItem.dotColor.a > 0 ? 20 : 0)
            textFormat: Text.PlainText
            text: menuItem.text
            font: Theme.font
            color: menuItem.textColor
            elide: Text.ElideRight
        }
    }
}
