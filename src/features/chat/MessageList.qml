import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Chat
import CorvidHall.Users

// The scrolled messages of one conversation, newest at the bottom: date separators, the NEW
// divider (gone 10 s after the reader reached it), author groups, older pages asked for near the
// top, and jumps to a replied-to message.
Item {
    id: root
    property ChatScreenModel chat
    readonly property alias view: view

    function jumpTo(messageId) {
        const row = chat.messages.rowOf(messageId)
        if (row < 0)
            return
        jump.from = view.contentY
        view.positionViewAtIndex(row, ListView.Center)
        jump.to = view.contentY
        view.contentY = jump.from
        jump.start()
        view.flashKey = messageId
        flashEnd.restart()
    }

    // The replied-to row lights up for a moment after a jump.
    Timer {
        id: flashEnd
        interval: 900
        onTriggered: view.flashKey = ""
    }

    NumberAnimation {
        id: jump
        target: view
        property: "contentY"
        duration: 350
        easing.type: Easing.OutCubic
    }

    Connections {
        target: root.chat
        function onDividerPlaced() {
            Qt.callLater(() => {
                const row = root.chat.messages.dividerRow()
                if (row >= 0)
                    view.positionViewAtIndex(row, ListView.Center)
            })
        }
        function onOwnMessageSent() {
            jump.stop()
            Qt.callLater(view.positionViewAtBeginning)
        }
    }

    // The first rows of a conversation are made as soon as they arrive rather than when the
    // window starts its next frame: the window waits a few milliseconds between asking for a
    // frame and starting it, and that wait then passes while the rows are made.
    Connections {
        target: view.count === 0 ? root.chat.messages : null
        function onRowsInserted() { Qt.callLater(view.forceLayout) }
    }

    // The scroll buffer is filled after the frame that first shows the rows. That frame is
    // followed from its animation step, which the window reports on this thread (the swap may be
    // reported from the render thread).
    Connections {
        target: view.cacheBuffer < view.scrollBuffer && view.count > 0 ? view.Window.window : null
        function onAfterAnimating() { Qt.callLater(view.fillBuffer) }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: root.chat.isLoading
        running: visible
    }

    EmptyState {
        anchors.fill: parent
        visible: root.chat.isEmpty
        codePoint: root.chat.error.length > 0 ? Icons.alertCircle : Icons.messageCircle
        title: root.chat.error.length > 0 ? root.chat.error : qsTr("Start of conversation")
        subtitle: root.chat.error.length > 0 ? "" : qsTr("Send a message to get started!")
    }

    ListView {
        id: view
        objectName: "messageList"
        anchors.fill: parent
        visible: !root.chat.isLoading && !root.chat.isEmpty
        model: root.chat.messages
        verticalLayoutDirection: ListView.BottomToTop
        clip: true
        // Rows are made fresh: handing scrolled-out rows to the next message measured slower at
        // the 99th percentile of scroll frames (their reset and re-layout cost more than a new
        // row). The rows still forget what the reader did should reuse be switched on.
        reuseItems: false
        // Rows beyond the visible part are made ahead for scrolling, but not in the frame that
        // first shows the conversation: that frame makes only the rows it draws, and the buffer
        // is filled once it is on screen.
        cacheBuffer: 0
        readonly property int scrollBuffer: 600
        function fillBuffer() { cacheBuffer = scrollBuffer }
        // The list is kept from channel to channel: the next conversation's first frame again
        // makes only the rows it draws.
        onCountChanged: if (count === 0) cacheBuffer = 0
        boundsBehavior: Flickable.StopAtBounds
        property string flashKey
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        onContentYChanged: {
            // Older messages when less than 200 px remain above the visible part.
            if (contentY - originY < 200 && count > 0)
                root.chat.loadOlder()
            if (atYEnd)
                root.chat.reachedNewest()
        }
        onAtYEndChanged: root.chat.setAtNewest(atYEnd)

        header: Item { width: view.width; height: 8 }
        footer: Item {
            width: view.width
            height: root.chat.isLoadingOlder ? 40 : 0
            BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: root.chat.isLoadingOlder; running: visible }
        }

        // A row is a loader of one of the kinds below; what it loads reads the row from it.
        delegate: Loader {
            width: ListView.view.width
            required property string kind
            required property string key
            required property var row
            required property bool endsGroup
            sourceComponent: kind === "message" || kind === "outgoing" ? (row.isCall === true ? callRecord : messageRow)
                           : kind === "new" ? newDivider : dateSeparator
            ListView.onPooled: if (item && item.resetState) item.resetState()
            ListView.onReused: if (item && item.resetState) item.resetState()
        }
    }

    // The kinds of row, made once for the list rather than with every row. Each item is made
    // with its loader as its parent, which it reads the row from.
    Component {
        id: messageRow
        MessageItem {
            row: parent.row
            lastInGroup: parent.endsGroup
            chat: root.chat
            flashing: view.flashKey === parent.key
            userRefDelegate: mentionRef
            onJumpToReply: id => root.jumpTo(id)
        }
    }
    // A user mention in a message text: the user's avatar and name, opening the card and menu.
    Component {
        id: mentionRef
        UserRef {
            property real fontPx: 14
            avatarSize: 14
            font: Qt.font({ family: Theme.fontFamily, pixelSize: fontPx, weight: 600 })
        }
    }
    // A call record: a one-line chip.
    Component {
        id: callRecord
        Item {
            id: call
            readonly property var row: parent.row
            height: 32
            Rectangle {
                objectName: "callChip"
                x: 12
                y: 4
                width: callRow.implicitWidth + 20
                height: 24
                radius: 12
                color: Theme.surface
                Row {
                    id: callRow
                    anchors.centerIn: parent
                    spacing: 6
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 14
                        codePoint: call.row.callKind === "missed" || call.row.callKind === "declined" ? Icons.phoneMissed : Icons.phone
                        rotation: call.row.callKind === "ended" ? 135 : 0
                        color: call.row.callKind === "started" ? "#00E676" : "#ED4245"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: call.row.callText
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: call.row.callKind === "started" ? "#00E676" : call.row.callKind === "ended" ? "#72767D" : "#ED4245"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: 2
                        text: call.row.timeText
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: "#72767D"
                    }
                }
            }
        }
    }
    Component {
        id: dateSeparator
        Item {
            id: separator
            readonly property string day: parent.row.dateText || ""
            height: 32
            Rectangle { anchors.verticalCenter: parent.verticalCenter; x: 16; width: (parent.width - dateText.width) / 2 - 24; height: 1; color: "#2B2D31" }
            Text {
                id: dateText
                anchors.centerIn: parent
                text: separator.day
                textFormat: Text.PlainText
                color: "#72767D"
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
            Rectangle { anchors.verticalCenter: parent.verticalCenter; anchors.right: parent.right; anchors.rightMargin: 16; width: (parent.width - dateText.width) / 2 - 24; height: 1; color: "#2B2D31" }
        }
    }
    Component {
        id: newDivider
        Item {
            objectName: "newDivider"
            height: 24
            Rectangle { anchors.verticalCenter: parent.verticalCenter; x: 16; width: parent.width - 32 - newText.width - 8; height: 1; color: "#ED4245" }
            Text {
                id: newText
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: 16
                text: qsTr("NEW")
                color: "#ED4245"
                font.pixelSize: 10
                font.bold: true
            }
        }
    }
}
