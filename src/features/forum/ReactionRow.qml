import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The reactions of a post or comment as pills; a tap toggles the user's own.
Flow {
    property var reactions: []
    signal toggle(string emoji)
    spacing: 4
    Repeater {
        model: parent.reactions
        Rectangle {
            required property var modelData
            width: pillText.implicitWidth + 14
            height: 24
            radius: 12
            color: modelData.me ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25) : Theme.cardColor
            border.width: 1
            border.color: modelData.me ? Theme.primary : Theme.border
            Label {
                id: pillText
                anchors.centerIn: parent
                text: parent.modelData.emoji + " " + parent.modelData.count
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.text
            }
            TapHandler { onTapped: toggle(parent.modelData.emoji) }
        }
    }
}
