import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Composer
import CorvidHall.Chat
import CorvidHall.Forum

// One thread: the post with its board badges, assignee and tags, votes and reactions, then the
// comments with the NEW divider, and the comment input. A secondary click opens the thread's
// actions menu.
Item {
    id: view
    objectName: "forumThreadView"

    property string postId
    property string channelId
    property string serverId
    property string channelType: "forum"
    signal deleted()

    ForumThreadModel {
        id: thread
        postId: view.postId
        channelId: view.channelId
        serverId: view.serverId
        channelType: view.channelType
        language: Qt.uiLanguage
        onFailed: text => Ui.showAppSnackBar(text, undefined, "error")
        onDeleted: view.deleted()
    }
    readonly property var post: thread.post

    function showActions(windowPosition) {
        const items = thread.actions()
        if (items.length === 0)
            return
        Ui.showAppMenu(view, items, { globalPosition: windowPosition }).then(function(value) {
            if (!value)
                return
            if (value === "delete") {
                Ui.showAppDialog(Qt.resolvedUrl("DeleteThreadDialog.qml")).then(function(ok) {
                    if (ok === true)
                        thread.deleteThread()
                })
            } else {
                thread.runAction(value)
            }
        })
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => view.showActions(view.mapToGlobal(point.position.x, point.position.y))
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: thread.isLoading && !thread.loaded
        running: visible
    }
    Label {
        anchors.centerIn: parent
        visible: !thread.loaded && !thread.isLoading && thread.error.length > 0
        text: thread.error
        textFormat: Text.PlainText
        color: "#ED4245"
    }

    ListView {
        id: list
        objectName: "forumCommentList"
        anchors.top: parent.top
        anchors.bottom: composerArea.top
        width: parent.width
        clip: true
        visible: thread.loaded
        model: thread.comments
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: if (verticalOvershoot < -60) thread.refresh()
        footer: Item { width: 1; height: 24 }

        header: Column {
            width: list.width
            padding: 16
            spacing: 8
            Row {
                spacing: 4
                Label { text: view.post.authorName || ""; textFormat: Text.PlainText; font.pixelSize: 12; font.bold: true; color: Theme.text }
                Label { text: qsTr("·"); font.pixelSize: 12; color: Theme.muted }
                Label { text: view.post.age || ""; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.muted }
            }
            Row {
                visible: (view.post.statusLabel || "").length > 0 || (view.post.priorityLabel || "").length > 0
                spacing: 4
                BoardBadge { visible: (view.post.statusLabel || "").length > 0; label: view.post.statusLabel || ""; tint: view.post.statusColor || Theme.muted }
                BoardBadge { visible: (view.post.priorityLabel || "").length > 0; label: view.post.priorityLabel || ""; tint: view.post.priorityColor || Theme.muted }
            }
            Row {
                visible: (view.post.assignee || "").length > 0
                spacing: 6
                Icon { codePoint: Icons.user; size: 14 }
                Label { text: qsTr("Assigned to:"); font.pixelSize: 12; color: Theme.muted }
                Label { text: view.post.assignee || ""; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.text }
            }
            Flow {
                width: parent.width - 32
                visible: (view.post.tagLabels || []).length > 0
                spacing: 4
                Repeater {
                    model: view.post.tagLabels || []
                    Rectangle {
                        required property string modelData
                        width: tagLabel.implicitWidth + 12
                        height: tagLabel.implicitHeight + 4
                        radius: 4
                        color: Theme.cardColor
                        Label { id: tagLabel; anchors.centerIn: parent; text: parent.modelData; textFormat: Text.PlainText; font.pixelSize: 11; color: Theme.muted }
                    }
                }
            }
            Label {
                objectName: "forumPostBody"
                width: parent.width - 32
                text: view.post.body || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
            }
            Row {
                spacing: 4
                VoteButtons {
                    score: view.post.score || 0
                    myVote: view.post.myVote || 0
                    onVote: value => thread.votePost(value)
                }
                Item { width: 12; height: 1 }
                Icon { anchors.verticalCenter: parent.verticalCenter; codePoint: Icons.messageCircle; size: 14 }
                Label { anchors.verticalCenter: parent.verticalCenter; text: view.post.commentCount || 0; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.muted }
            }
            ReactionRow {
                width: parent.width - 32
                reactions: view.post.reactions || []
                onToggle: emoji => thread.togglePostReaction(emoji)
            }
            Rectangle { width: parent.width - 32; height: 1; color: Theme.border }
        }

        delegate: Loader {
            required property var model
            required property string kind
            width: ListView.view.width
            property var rowData: model
            sourceComponent: kind === "divider" ? dividerRow : kind === "more" ? moreRow : commentRow
        }

        Component {
            id: dividerRow
            Row {
                objectName: "forumNewDivider"
                width: parent ? parent.width : 0
                height: 20
                spacing: 6
                leftPadding: 16
                rightPadding: 16
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - newLabel.width - 44) / 2; height: 1; color: "#ED4245" }
                Label { id: newLabel; anchors.verticalCenter: parent.verticalCenter; text: qsTr("NEW"); font.pixelSize: 10; font.weight: Font.DemiBold; color: "#ED4245" }
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - newLabel.width - 44) / 2; height: 1; color: "#ED4245" }
            }
        }
        Component {
            id: moreRow
            Item {
                width: parent ? parent.width : 0
                height: thread.isLoading ? 48 : 0
                Component.onCompleted: thread.loadMoreComments()
                BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; running: thread.isLoading; visible: running }
            }
        }
        Component {
            id: commentRow
            Column {
                width: parent ? parent.width : 0
                leftPadding: 16
                rightPadding: 16
                topPadding: 8
                bottomPadding: 8
                spacing: 4
                Row {
                    spacing: 4
                    Label { text: rowData.authorName; textFormat: Text.PlainText; font.pixelSize: 12; font.bold: true; color: Theme.text }
                    Label { text: qsTr("·"); font.pixelSize: 12; color: Theme.muted }
                    Label { text: rowData.age; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.muted }
                }
                Label {
                    width: parent.width - 32
                    text: rowData.content
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: rowData.deleted ? Theme.muted : Theme.text
                    font.italic: rowData.deleted
                }
                Row {
                    visible: !rowData.deleted
                    spacing: 8
                    VoteButtons {
                        score: rowData.score
                        myVote: rowData.myVote
                        onVote: value => thread.voteComment(rowData.commentId, value)
                    }
                    ReactionRow {
                        reactions: rowData.reactions
                        onToggle: emoji => thread.toggleCommentReaction(rowData.commentId, emoji)
                    }
                }
            }
        }
    }

    Rectangle {
        id: composerArea
        anchors.bottom: parent.bottom
        width: parent.width
        height: messageComposer.implicitHeight + 17
        color: Theme.background
        Rectangle { width: parent.width; height: 1; color: Theme.border }
        MessageComposer {
            id: messageComposer
            y: 9
            x: 8
            width: parent.width - 16
            controller: commentController
            model: commentInput
            hintText: qsTr("Add a comment…")
            canWrite: !(view.post.locked || false)
            canAttach: false
            showGamble: false
            serverId: view.serverId
        }
        EmojiTextEditingController {
            id: commentController
            onTextChanged: commentInput.hasText = displayText().trim().length > 0
        }
        // What the composer asks of its model, for a comment: no edit mode, gamble, attachments
        // or draft; a submit hands the text to the thread, which sends one comment at a time.
        QtObject {
            id: commentInput
            property bool hasText: false
            readonly property bool canSend: hasText
            readonly property bool isEditing: false
            readonly property bool gamble: false
            readonly property var keptAttachments: []
            readonly property bool canAttachMore: false
            function followEditing() { return false }
            function textEdited() {}
            function saveDraft() {}
            function restoreDraft() { return false }
            function removeExistingAttachment(id) {}
            function submit() {
                const text = commentController.toSendText().trim()
                if (text.length === 0)
                    return false
                thread.submitComment(text, [])
                commentController.clear()
                return true
            }
        }
    }
}
