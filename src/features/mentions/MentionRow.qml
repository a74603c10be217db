import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

// One mention of the inbox. It can be swiped away to either side over a red band; its close
// button dismisses it too, and a tap anywhere else jumps to the mention.
SwipeDelegate {
    id: row

    required property string mentionId
    required property bool unread
    required property string authorName
    required property string preview
    required property string age
    required property string context
    required property bool forum

    signal jump(string mentionId)
    signal dismiss(string mentionId)

    objectName: "mentionRow_" + mentionId
    padding: 0
    height: content.implicitHeight + 21
    hoverEnabled: true

    swipe.left: dismissBand
    swipe.right: dismissBand
    swipe.onCompleted: row.dismiss(row.mentionId)
    onClicked: row.jump(row.mentionId)

    Component {
        id: dismissBand
        Rectangle {
            // A row moving right shows the band's text at the left edge, and the other way round.
            readonly property bool alignRight: row.swipe.position < 0
            width: row.width
            height: row.height
            color: "#ED4245"
            Row {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: alignRight ? undefined : parent.left
                anchors.right: alignRight ? parent.right : undefined
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 8
                Icon {
                    codePoint: Icons.trash2
                    color: "white"
                }
                Label {
                    text: qsTr("Dismiss")
                    color: "white"
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    background: Rectangle {
        color: row.unread ? "#1F1C2E" : "#1E222A"
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(1, 1, 1, row.hovered ? 0.03 : 0)
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.dividerColor
        }
    }

    contentItem: Item {
        implicitHeight: content.implicitHeight + 20

        Rectangle {
            objectName: "unreadDot"
            x: 10
            y: 16
            width: 6
            height: 6
            radius: 3
            color: "#7C4DFF"
            visible: row.unread
        }

        Column {
            id: content
            x: 24
            y: 10
            width: parent.width - x - closeButton.width - 12
            spacing: 4

            Item {
                width: parent.width
                height: author.implicitHeight
                Label {
                    id: author
                    width: parent.width - ageLabel.implicitWidth - 8
                    text: row.authorName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: row.unread ? Font.Bold : Font.DemiBold
                    color: Theme.text
                }
                Label {
                    id: ageLabel
                    anchors.right: parent.right
                    anchors.verticalCenter: author.verticalCenter
                    textFormat: Text.PlainText
                    text: row.age
                    font.pixelSize: 12
                    color: Theme.muted
                }
            }
            Label {
                width: parent.width
                visible: row.preview.length > 0
                text: row.preview
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 14
                color: Theme.textSmall
            }
            Row {
                width: parent.width
                spacing: 6
                Icon {
                    id: chipIcon
                    codePoint: row.forum ? Icons.messagesSquare : Icons.messageCircle
                    size: 14
                }
                Label {
                    objectName: "contextLabel"
                    width: parent.width - chipIcon.width - 6
                    text: row.context
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Theme.muted
                }
            }
        }

        AppIconButton {
            id: closeButton
            objectName: "dismissButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 28
            implicitHeight: 28
            iconSize: 16
            codePoint: Icons.x
            toolTip: qsTr("Dismiss")
            onClicked: row.dismiss(row.mentionId)
        }
    }
}
