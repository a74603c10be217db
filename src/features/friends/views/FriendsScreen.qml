import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Layout
import CorvidHall.Shell
import CorvidHall.Users
import CorvidHall.Dms
import CorvidHall.Friends

// The home screen: on the left a resizable column with the direct-message list
// (its header ends with the pending-requests and add-friend buttons), the own status, and the
// call bar; on the right the selected direct message, or the friends (All, Online, Pending,
// Blocked) with the hint to pick a conversation.
Item {
    id: screen
    objectName: "friendsScreen"

    property bool pendingView: false
    property real dragOffset: 0
    // "all", "online", "pending" or "blocked".
    property string tab: "all"

    readonly property real columnWidth: Math.max(160, Math.min(420, LayoutPreferences.friendsWidth + dragOffset))

    FriendsModel { id: friends }
    DmsModel {
        id: dms
        property int revision: 0
        onChanged: revision++
    }

    function showTab(name) {
        tab = name
        pendingView = name === "pending"
        if (pendingView)
            friends.clearUnreadCount()
    }

    Rectangle {
        id: column
        objectName: "friendsColumn"
        width: screen.columnWidth
        height: parent.height
        color: "#1E222A"

        DmList {
            id: dmList
            anchors.top: parent.top
            anchors.bottom: ownArea.top
            width: parent.width
            onSelected: function(id) { dms.select(id) }
            trailing: [
                AppIconButton {
                    id: pendingButton
                    objectName: "pendingRequestsButton"
                    implicitWidth: 30
                    implicitHeight: 30
                    codePoint: PeopleIcons.userCheck
                    iconColor: screen.pendingView ? "#7C4DFF" : "#00E676"
                    toolTip: qsTr("Pending Requests")
                    onClicked: {
                        dms.deselect()
                        screen.showTab(screen.pendingView ? "all" : "pending")
                    }
                    // Made while there are requests not seen yet.
                    Loader {
                        active: friends.unreadRequestCount > 0 && !screen.pendingView
                        anchors.right: parent.right
                        anchors.top: parent.top
                        sourceComponent: Rectangle {
                            objectName: "pendingBadge"
                            width: Math.max(14, badgeText.implicitWidth + 6)
                            height: 14
                            radius: 7
                            color: "#ED4245"
                            Label {
                                id: badgeText
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: String(friends.unreadRequestCount)
                                color: "white"
                                font.pixelSize: 9
                                font.weight: Font.Bold
                            }
                        }
                    }
                },
                AppIconButton {
                    objectName: "addFriendButton"
                    implicitWidth: 30
                    implicitHeight: 30
                    codePoint: PeopleIcons.userPlus
                    iconColor: "#00E676"
                    toolTip: qsTr("Add Friend")
                    onClicked: Ui.showAppDialog(Qt.resolvedUrl("AddFriendDialog.qml"))
                }
            ]
        }

        // The user's own identity and the status they set.
        Rectangle {
            id: ownArea
            objectName: "ownStatusArea"
            anchors.bottom: callBar.top
            width: parent.width
            height: 52
            color: "#191C23"
            IdentityAvatar {
                id: ownAvatar
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                identity: friends.me
                size: 32
                showPresence: true
                livePresence: true
            }
            Column {
                anchors.left: ownAvatar.right
                anchors.leftMargin: 8
                anchors.right: statusButton.left
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    width: parent.width
                    text: friends.me ? friends.me.displayName : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#DCDDDE"
                    font.weight: Font.DemiBold
                }
                Label {
                    objectName: "ownStatusLabel"
                    textFormat: Text.PlainText
                    text: screen.statusLabel(friends.ownStatus)
                    color: "#8E9297"
                    font.pixelSize: 11
                }
            }
            AppIconButton {
                id: statusButton
                objectName: "ownStatusButton"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                toolTip: qsTr("Set Status")
                // What it changes, and that it opens a choice: the own status dot and an arrow.
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 2
                        PresenceIndicator {
                            objectName: "ownStatusButtonDot"
                            anchors.verticalCenter: parent.verticalCenter
                            status: friends.ownStatus
                            diameter: 12
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: Icons.chevronDown
                            size: 14
                            color: statusButton.hovered ? Theme.text : Theme.muted
                        }
                    }
                }
                onClicked: {
                    statusMenu.wanted = true
                    statusMenu.item.popup()
                }
                // The status menu is made on its first use.
                FirstUseLoader {
                    id: statusMenu
                    source: "OwnStatusMenu.qml"
                    onLoaded: {
                        item.friends = friends
                        item.statusLabel = screen.statusLabel
                    }
                }
            }
        }

        CallBarPlace {
            id: callBar
            anchors.bottom: parent.bottom
            width: parent.width
        }
    }

    function statusLabel(status) {
        switch (status) {
        case "online": return qsTr("Online")
        case "idle": return qsTr("Idle")
        case "dnd": return qsTr("Do Not Disturb")
        case "invisible": return qsTr("Invisible")
        }
        return qsTr("Offline")
    }

    // The divider: dragging moves the column edge; the clamped width is stored at the end.
    Rectangle {
        id: divider
        objectName: "friendsDivider"
        x: column.width
        width: 4
        height: parent.height
        color: dividerArea.containsMouse || dividerArea.pressed ? "#4F545C" : "#15181E"
        MouseArea {
            id: dividerArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.SizeHorCursor
            property real startX: 0
            onPressed: function(mouse) { startX = mapToItem(screen, mouse.x, 0).x }
            onPositionChanged: function(mouse) {
                if (pressed)
                    screen.dragOffset = mapToItem(screen, mouse.x, 0).x - startX
            }
            onReleased: {
                LayoutPreferences.setFriendsWidth(screen.columnWidth)
                screen.dragOffset = 0
            }
        }
    }

    Item {
        id: right
        objectName: "friendsRightPanel"
        anchors.left: divider.right
        anchors.right: parent.right
        height: parent.height

        readonly property string selectedId: dms.revision >= 0 ? dms.selectedDmId : ""
        readonly property bool selectedKnown: selectedId.length > 0 && dms.revision >= 0 && dms.contains(selectedId)

        // A direct message selected: its screen (a spinner while the list loads it), made when
        // the first one is selected.
        FirstUseLoader {
            anchors.fill: parent
            visible: right.selectedKnown
            wanted: right.selectedKnown
            source: "qrc:/CorvidHall/Dms/DmScreen.qml"
            onLoaded: {
                item.showBack = true
                item.dmChannelId = Qt.binding(function() { return right.selectedKnown ? right.selectedId : "" })
                item.back.connect(function() { dms.deselect() })
            }
        }
        Loader {
            anchors.centerIn: parent
            active: right.selectedId.length > 0 && !right.selectedKnown && dms.isLoading
            sourceComponent: BusyIndicator { running: true }
        }

        // Nothing selected (or not found): the friends.
        Item {
            id: friendsPanel
            anchors.fill: parent
            visible: !right.selectedKnown && !(right.selectedId.length > 0 && dms.isLoading)

            TabBar {
                id: tabs
                objectName: "friendsTabs"
                x: 16
                // Each tab as wide as its label ("Ausstehend" does not fit a quarter of 440).
                width: Math.min(contentWidth, parent.width - 32)
                height: 48
                background: Item {}
                currentIndex: ["all", "online", "pending", "blocked"].indexOf(screen.tab)
                Repeater {
                    model: [
                        { id: "all", label: qsTr("All") },
                        { id: "online", label: qsTr("Online") },
                        { id: "pending", label: qsTr("Pending") },
                        { id: "blocked", label: qsTr("Blocked") }
                    ]
                    delegate: TabButton {
                        required property var modelData
                        width: Math.max(96, implicitWidth)
                        objectName: "friendsTab_" + modelData.id
                        text: modelData.label
                        font.capitalization: Font.MixedCase
                        onClicked: screen.showTab(modelData.id)
                    }
                }
            }
            Rectangle { anchors.top: tabs.bottom; width: parent.width; height: 1; color: Theme.dividerColor }

            readonly property var entries: screen.tab === "online" ? friends.online
                                          : screen.tab === "pending" ? friends.pending
                                          : screen.tab === "blocked" ? friends.blocked : friends.all

            ListView {
                id: entryList
                objectName: "friendsList"
                anchors.top: tabs.bottom
                anchors.topMargin: 8
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 12
                clip: true
                spacing: 4
                model: friendsPanel.entries
                delegate: FriendTile {
                    required property var model
                    width: entryList.width
                    entry: model
                    store: friends
                    onMessage: function(userId) {
                        dms.openOrCreateDm(userId, function(id) {
                            if (id.length === 0)
                                Ui.showAppSnackBar(qsTr("Could not open DM"), undefined, "error")
                        })
                    }
                }
            }

            EmptyState {
                objectName: "friendsEmpty"
                anchors.fill: entryList
                visible: friendsPanel.entries.count === 0
                codePoint: PeopleIcons.messageCircle
                title: screen.tab === "pending" ? "No pending requests"
                     : screen.tab === "blocked" ? qsTr("Nobody is blocked")
                     : screen.tab === "online" ? qsTr("No friend is online")
                     : qsTr("Select a friend to start chatting")
            }
            Label {
                objectName: "friendsHint"
                visible: friendsPanel.entries.count > 0 && screen.tab !== "pending"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Select a friend to start chatting")
                color: "#72767D"
            }
        }
    }
}
