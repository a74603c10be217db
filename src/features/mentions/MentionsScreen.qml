import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Router
import CorvidHall.Widgets
import CorvidHall.Mentions

// The mentions page: a 48 px header, then the inbox (newest first) with an unread dot and tint,
// the author, the age, a two-line preview and the place of each mention. Rows are dismissed by
// their close button or a swipe; a tap goes to the place of the mention.
Item {
    id: screen
    objectName: "mentionsScreen"

    MentionsScreenModel {
        id: inbox
        language: Qt.uiLanguage
    }

    Rectangle {
        anchors.fill: parent
        color: "#1E222A"
    }

    Rectangle {
        id: header
        width: parent.width
        height: 48
        color: "#1E222A"
        Icon {
            id: headerIcon
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.atSign
            size: 20
        }
        Label {
            anchors.left: headerIcon.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Mentions")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.text
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.dividerColor
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "mentionsLoading"
            anchors.centerIn: parent
            visible: inbox.body === "loading"
            running: visible
        }

        Column {
            objectName: "mentionsError"
            anchors.centerIn: parent
            spacing: 12
            visible: inbox.body === "error"
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                codePoint: Icons.atSign
                size: 48
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Could not load mentions")
                color: Theme.text
            }
            AppTextButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Retry")
                onClicked: inbox.retry()
            }
        }

        EmptyState {
            objectName: "mentionsEmpty"
            anchors.fill: parent
            visible: inbox.body === "empty"
            codePoint: Icons.atSign
            title: qsTr("No mentions yet")
            subtitle: qsTr("When someone @-mentions you, it shows up here.")
        }

        ListView {
            id: list
            objectName: "mentionsList"
            anchors.fill: parent
            visible: inbox.body === "list"
            clip: true
            model: inbox.rows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // Paging: within 300 px of the end.
            onContentYChanged: {
                if (contentHeight > 0 && contentY >= contentHeight - height - 300)
                    inbox.loadMore()
            }
            delegate: MentionRow {
                width: list.width
                onJump: function(mentionId) {
                    const path = inbox.jumpTarget(mentionId)
                    if (path.length > 0)
                        Navigation.router.go(path)
                }
                onDismiss: function(mentionId) { inbox.dismiss(mentionId) }
            }
            footer: Item {
                width: list.width
                height: inbox.loadingMore ? 48 : 0
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: inbox.loadingMore
                    running: visible
                    height: 32
                    width: 32
                }
            }
        }
    }

    // Each opening loads the inbox and then marks it read.
    Component.onCompleted: inbox.open()
}
