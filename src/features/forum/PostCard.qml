import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The card of one thread in the forum list: title with unread dot and pin, author and age with
// the lock, the board badges (only rows of a board carry them), tags, and the counters.
ItemDelegate {
    id: card

    required property string postId
    required property string title
    required property string authorName
    required property string authorId
    required property string age
    required property bool pinned
    required property bool locked
    required property bool unread
    required property string statusLabel
    required property string statusColor
    required property string priorityLabel
    required property string priorityColor
    required property var tagLabels
    required property int score
    required property int commentCount
    required property int unreadComments

    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 12
    contentItem: Column {
        spacing: 4
        Row {
            width: parent.width
            spacing: 8
            Rectangle {
                visible: card.unread
                anchors.verticalCenter: parent.verticalCenter
                width: 8; height: 8; radius: 4
                color: Theme.primary
            }
            Label {
                width: Math.min(implicitWidth, parent.width - 40)
                text: card.title
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.text
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Icon {
                visible: card.pinned
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.pin
                size: 14
                HoverHandler { id: pinHover }
                ToolTip.visible: pinHover.hovered
                ToolTip.text: qsTr("Pinned")
            }
        }
        Row {
            spacing: 4
            Label {
                text: card.authorName.length > 0 ? card.authorName : card.authorId
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Theme.muted
            }
            Label { text: qsTr("·"); font.pixelSize: 11; color: Theme.muted }
            Label { text: card.age; textFormat: Text.PlainText; font.pixelSize: 11; color: Theme.muted }
            Icon {
                visible: card.locked
                codePoint: Icons.lock
                size: 12
                HoverHandler { id: lockHover }
                ToolTip.visible: lockHover.hovered
                ToolTip.text: qsTr("Locked")
            }
        }
        Row {
            visible: card.statusLabel.length > 0 || card.priorityLabel.length > 0
            spacing: 4
            BoardBadge { visible: card.statusLabel.length > 0; label: card.statusLabel; tint: card.statusColor }
            BoardBadge { visible: card.priorityLabel.length > 0; label: card.priorityLabel; tint: card.priorityColor }
        }
        Row {
            visible: card.tagLabels.length > 0
            spacing: 4
            Repeater {
                model: card.tagLabels
                Rectangle {
                    required property string modelData
                    width: tagText.implicitWidth + 12
                    height: tagText.implicitHeight + 4
                    radius: 4
                    color: Theme.cardColor
                    Label {
                        id: tagText
                        anchors.centerIn: parent
                        text: parent.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.muted
                    }
                }
            }
        }
        Row {
            spacing: 4
            Icon { codePoint: Icons.arrowBigUp; size: 14 }
            Label { text: card.score; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.muted }
            Item { width: 8; height: 1 }
            Icon { codePoint: Icons.messageCircle; size: 14 }
            Label { text: card.commentCount; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.muted }
            Rectangle {
                visible: card.unreadComments > 0
                width: pill.implicitWidth + 10
                height: pill.implicitHeight + 2
                radius: height / 2
                color: Theme.primary
                Label {
                    id: pill
                    anchors.centerIn: parent
                    text: "+" + card.unreadComments
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.bold: true
                    color: Theme.background
                }
            }
        }
    }
}
