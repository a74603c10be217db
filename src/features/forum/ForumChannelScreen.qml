import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Forum

// The one view of a forum or board channel: the app bar (the filter with its count on boards),
// the tag strip, the thread list (flat, or grouped by category with collapsible headers), and a
// thread opened in place of the list.
Item {
    id: screen
    objectName: "forumChannelScreen"

    property string serverId
    property string channelId
    property string channelName
    property string channelType: "forum"
    // The thread open in place; "" shows the list.
    property string expandedPostId: ""
    property string expandedTitle: ""
    property bool expandedLocked: false
    property string expandedStatus: ""
    // Once the open thread has loaded, its header follows the thread itself.
    readonly property var livePost: threadPlace.item && threadPlace.item.post.title !== undefined ? threadPlace.item.post : null


    ForumChannelModel {
        id: forum
        serverId: screen.serverId
        channelId: screen.channelId
        channelType: screen.channelType
        language: Qt.uiLanguage
        // The open thread closes when the list no longer holds it.
        onStateChanged: {
            if (screen.expandedPostId.length > 0 && !forum.hasPost(screen.expandedPostId))
                Qt.callLater(function() { if (!forum.hasPost(screen.expandedPostId)) screen.expandedPostId = "" })
        }
    }
    onChannelIdChanged: expandedPostId = ""

    function openThread(row) {
        expandedTitle = row.title
        expandedLocked = row.locked
        expandedStatus = row.status
        expandedPostId = row.postId
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    // App bar
    Rectangle {
        id: appBar
        width: parent.width
        height: 48
        color: Theme.background
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: forum.isBoard ? Icons.layoutGrid : Icons.messagesSquare
                size: 20
            }
            Label {
                objectName: "forumTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: screen.channelName
                textFormat: Text.PlainText
                font: Theme.titleMedium.font
                color: Theme.text
            }
        }
        Item {
            visible: forum.isBoard
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: filterButton.width
            height: filterButton.height
            AppIconButton {
                id: filterButton
                objectName: "forumFilterButton"
                codePoint: Icons.funnel
                iconColor: forum.activeFilterCount > 0 ? Theme.primary : Theme.muted
                toolTip: qsTr("Filter")
                onClicked: filterSheet.open()
            }
            Rectangle {
                objectName: "forumFilterBadge"
                visible: forum.activeFilterCount > 0
                anchors.right: parent.right
                anchors.top: parent.top
                width: 16; height: 16; radius: 8
                color: Theme.primary
                Label {
                    anchors.centerIn: parent
                    text: forum.activeFilterCount
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: "white"
                }
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
    }

    // The thread overview
    Item {
        id: overview
        objectName: "threadOverview"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: opacity > 0
        opacity: screen.expandedPostId.length === 0 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        Column {
            id: tagStrip
            width: parent.width
            visible: forum.hasTags
            height: visible ? 49 : 0
            ListView {
                objectName: "forumTagStrip"
                width: parent.width
                height: 48
                orientation: ListView.Horizontal
                spacing: 6
                leftMargin: 12
                rightMargin: 12
                clip: true
                model: forum.tags
                delegate: Rectangle {
                    required property string tagId
                    required property string label
                    required property bool selected
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    y: 12
                    width: chipText.implicitWidth + 16
                    height: 24
                    radius: 4
                    color: selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.3) : Theme.cardColor
                    border.width: 1
                    border.color: selected ? Theme.primary : Theme.border
                    Label {
                        id: chipText
                        anchors.centerIn: parent
                        text: parent.label
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: parent.selected ? Theme.primary : Theme.muted
                    }
                    TapHandler { onTapped: forum.selectTag(parent.tagId) }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.border }
        }

        BusyIndicator {
            anchors.centerIn: list
            visible: forum.isLoading && forum.isEmpty
            running: visible
        }
        Column {
            anchors.centerIn: list
            visible: !forum.isLoading && forum.isEmpty
            spacing: 12
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                codePoint: forum.isBoard ? Icons.layoutGrid : Icons.messagesSquare
                size: 48
            }
            Label {
                objectName: "forumEmptyText"
                text: qsTr("No posts yet. Be the first!")
                color: Theme.muted
            }
        }

        ListView {
            id: list
            objectName: "forumThreadList"
            anchors.top: tagStrip.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            visible: !forum.isEmpty
            model: forum.rows
            boundsBehavior: Flickable.DragAndOvershootBounds
            ScrollBar.vertical: ScrollBar {}
            // Paging near the end, and also when the first page does not fill the view.
            function checkEnd() {
                if (count > 0 && contentY + height >= contentHeight - 200)
                    forum.nearEnd()
            }
            onContentYChanged: checkEnd()
            onContentHeightChanged: checkEnd()
            onHeightChanged: checkEnd()
            // Pull-to-refresh: released far enough above the top.
            onDragEnded: if (verticalOvershoot < -60) forum.refresh()

            delegate: Loader {
                id: row
                required property var model
                required property string kind
                width: ListView.view.width
                sourceComponent: kind === "header" ? headerRow : kind === "empty" ? emptyRow
                                 : kind === "more" ? moreRow : postRow
                property var rowData: model
            }
        }

        Component {
            id: postRow
            Column {
                width: parent ? parent.width : 0
                PostCard {
                    width: parent.width
                    postId: rowData.postId
                    title: rowData.title
                    authorName: rowData.authorName
                    authorId: rowData.authorId
                    age: rowData.age
                    pinned: rowData.pinned
                    locked: rowData.locked
                    unread: rowData.unread
                    statusLabel: rowData.statusLabel
                    statusColor: rowData.statusColor
                    priorityLabel: rowData.priorityLabel
                    priorityColor: rowData.priorityColor
                    tagLabels: rowData.tagLabels
                    score: rowData.score
                    commentCount: rowData.commentCount
                    unreadComments: rowData.unreadComments
                    onClicked: screen.openThread(rowData)
                }
                Rectangle { width: parent.width; height: 1; color: Theme.border }
            }
        }
        Component {
            id: headerRow
            ItemDelegate {
                objectName: "category_header_" + rowData.categoryId
                width: parent ? parent.width : 0
                height: 36
                onClicked: forum.toggleCollapsed(rowData.categoryId)
                contentItem: Row {
                    spacing: 6
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: rowData.collapsed ? Icons.chevronRight : Icons.chevronDown
                        size: 16
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, screen.width - 120)
                        text: rowData.sectionLabel
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.bold: true
                        elide: Text.ElideRight
                        color: Theme.text
                    }
                }
                Label {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: rowData.sectionCount
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.muted
                }
            }
        }
        Component {
            id: emptyRow
            Label {
                leftPadding: 38
                topPadding: 4
                bottomPadding: 8
                text: qsTr("No threads yet")
                font.pixelSize: 11
                color: Theme.muted
            }
        }
        Component {
            id: moreRow
            Item {
                width: parent ? parent.width : 0
                height: 56
                BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; running: true }
            }
        }

    }

    // A thread opened in place of the list
    Item {
        id: takeover
        objectName: "threadTakeover"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: opacity > 0
        opacity: screen.expandedPostId.length > 0 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.InOutCubic } }

        Rectangle {
            id: threadHeader
            width: parent.width
            height: 48
            color: Theme.background
            Row {
                anchors.fill: parent
                anchors.leftMargin: 4
                spacing: 6
                AppIconButton {
                    objectName: "thread_back"
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: Icons.arrowLeft
                    toolTip: qsTr("Back to threads")
                    onClicked: screen.expandedPostId = ""
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, screen.width - 200)
                    text: screen.livePost ? screen.livePost.title : screen.expandedTitle
                    textFormat: Text.PlainText
                    font: Theme.titleMedium.font
                    elide: Text.ElideRight
                    color: Theme.text
                }
                Icon {
                    visible: screen.livePost ? screen.livePost.locked : screen.expandedLocked
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: Icons.lock
                    size: 14
                }
                Rectangle {
                    visible: statusText.text.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: statusText.implicitWidth + 12
                    height: 20
                    radius: 10
                    color: Theme.cardColor
                    Label {
                        id: statusText
                        anchors.centerIn: parent
                        text: screen.livePost ? screen.livePost.status : screen.expandedStatus
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.muted
                    }
                }
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
        }
        Loader {
            id: threadPlace
            anchors.top: threadHeader.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            active: screen.expandedPostId.length > 0
            sourceComponent: ForumThreadView {
                postId: screen.expandedPostId
                channelId: screen.channelId
                serverId: screen.serverId
                channelType: screen.channelType
                onDeleted: screen.expandedPostId = ""
            }
        }
    }

    // The status and priority filters of a board
    Popup {
        id: filterSheet
        objectName: "forumFilterSheet"
        parent: Overlay.overlay
        modal: true
        width: parent ? Math.min(parent.width, 560) : 400
        x: parent ? (parent.width - width) / 2 : 0
        // Placed below the window's end: the zero margins push it up until it stands whole at the bottom.
        y: parent ? parent.height : 0
        margins: 0
        padding: 16
        background: Rectangle { color: Theme.bottomSheetBackground; radius: 12 }
        contentItem: Column {
            spacing: 8
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 4; radius: 2; color: Theme.border }
            Label { text: qsTr("Status"); font.bold: true; color: Theme.text }
            Flow {
                width: parent.width
                spacing: 4
                Repeater {
                    model: forum.statusChoices
                    FilterChip {
                        required property var modelData
                        label: modelData.label
                        selected: forum.statusFilter === modelData.value
                        onTapped: { forum.toggleStatus(modelData.value); filterSheet.close() }
                    }
                }
            }
            Label { text: qsTr("Priority"); font.bold: true; color: Theme.text }
            Flow {
                width: parent.width
                spacing: 4
                Repeater {
                    model: forum.priorityChoices
                    FilterChip {
                        required property var modelData
                        label: modelData.label
                        selected: forum.priorityFilter === modelData.value
                        onTapped: { forum.togglePriority(modelData.value); filterSheet.close() }
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.border }
            AppTextButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Clear Filters")
                onClicked: { forum.clearFilters(); filterSheet.close() }
            }
        }
    }
}
