import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Chat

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

        header: Item { width: view.width; height: 8 }
        footer: Item {
            width: view.width
            height: root.chat.isLoadingOlder ? 40 : 0
            BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: root.chat.isLoadingOlder; running: visible }
        }

        delegate: Loader {
            id: rowLoader
            width: ListView.view.width
            required property string kind
            required property string key
            required property var row
            required property bool endsGroup
            sourceComponent: kind === "message" ? messageRow : kind === "new" ? newDivider : dateSeparator
            ListView.onPooled: if (item && item.resetState) item.resetState()
            ListView.onReused: if (item && item.resetState) item.resetState()

            Component {
                id: messageRow
                MessageItem {
                    width: rowLoader.width
                    row: rowLoader.row
                    lastInGroup: rowLoader.endsGroup
                    chat: root.chat
                    flashing: view.flashKey === rowLoader.key
                    onJumpToReply: id => root.jumpTo(id)
                }
            }
            Component {
                id: dateSeparator
                Item {
                    width: rowLoader.width
                    height: 32
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; x: 16; width: (parent.width - dateText.width) / 2 - 24; height: 1; color: "#2B2D31" }
                    Text {
                        id: dateText
                        anchors.centerIn: parent
                        text: rowLoader.row.dateText || ""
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
                    width: rowLoader.width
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
    }
}
