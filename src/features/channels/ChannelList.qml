import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Channels
import CorvidHall.Servers

// The channel sidebar of the selected server: a header with the server's name and the invite
// and settings shortcuts, and the channel tree with categories, unread badges, menus by
// permission and the voice roster under every voice channel.
Item {
    id: sidebar
    objectName: "channelList"

    property string serverName
    property alias serverId: listModel.serverId
    property alias permissions: listModel.permissions
    // The Server record (for the invite link key); may be undefined.
    property var server
    // The voice roster shown under each voice channel (a component with `channelId` and
    // `serverId`), given by the host.
    property Component voiceRoster

    signal channelSelected(string channelId)

    ChannelListModel { id: listModel }

    function showCategoryMenu(categoryId, windowPosition, anchorItem) {
        const items = listModel.categoryMenu()
        if (items.length === 0)
            return
        Ui.showAppMenu(sidebar, items, { globalPosition: windowPosition }).then(function(value) {
            if (!value || !anchorItem)
                return
            const name = listModel.categoryNameOf(categoryId)
            if (value === "edit") {
                Ui.showAppDialog(Qt.resolvedUrl("CategoryNameDialog.qml"), { name: name }).then(function(result) {
                    if (result && result.save === true && anchorItem)
                        listModel.renameCategory(categoryId, result.name)
                })
            } else if (value === "permissions") {
                ChannelDialogs.showOverrideEditorDialog("category", sidebar.serverId, categoryId, qsTr("Category Permissions"), "", 1)
            } else if (value === "delete") {
                Ui.showAppDialog(Qt.resolvedUrl("ConfirmDeleteDialog.qml"), {
                    title: qsTr("Delete Category"),
                    body: qsTr("Delete category \"%1\"? Channels inside will become uncategorized.").arg(name)
                }).then(function(ok) {
                    if (ok === true && anchorItem)
                        listModel.deleteCategory(categoryId)
                })
            }
        })
    }

    function showChannelMenu(channelId, windowPosition, anchorItem) {
        Ui.showAppMenu(sidebar, listModel.channelMenu(channelId), { globalPosition: windowPosition }).then(function(value) {
            if (!value || !anchorItem)
                return
            const channel = listModel.channelOf(channelId)
            if (value === "copy_id") {
                listModel.copyChannelId(channelId)
            } else if (value === "mute") {
                listModel.toggleChannelMute(channelId)
            } else if (value === "permissions" && channel) {
                ChannelDialogs.showOverrideEditorDialog("channel", channel.serverId, channelId, qsTr("Channel Permissions"),
                                                        channel.type, channel.permissionsVersion)
            } else if (value === "edit" && channel) {
                ChannelDialogs.showEditChannelDialog(channel)
            } else if (value === "delete" && channel) {
                Ui.showAppDialog(Qt.resolvedUrl("ConfirmDeleteDialog.qml"), {
                    title: qsTr("Delete Channel"),
                    body: qsTr("Delete #%1? This cannot be undone.").arg(channel.name)
                }).then(function(ok) {
                    if (ok === true && anchorItem)
                        listModel.deleteChannel(channelId)
                })
            }
        })
    }

    // --- Header --------------------------------------------------------------------------------
    Rectangle {
        id: header
        width: parent.width
        height: 48
        color: "transparent"
        Label {
            objectName: "sidebarServerName"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: shortcuts.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: sidebar.serverName
            font: Theme.titleMedium.font
            color: Theme.text
        }
        Row {
            id: shortcuts
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            AppIconButton {
                objectName: "invite_people_button"
                visible: listModel.canInvite
                codePoint: Icons.userPlus
                toolTip: qsTr("Invite People")
                onClicked: {
                    const s = sidebar.server
                    const key = s ? (s.vanitySlug ? s.vanitySlug : (s.handle ? s.handle : "")) : ""
                    RailActions.showInviteDialog(sidebar.serverId, key)
                }
            }
            Item { visible: listModel.canInvite; width: 8; height: 1 }
            AppIconButton {
                objectName: "server_settings_button"
                visible: listModel.canOpenSettings
                codePoint: Icons.settings
                toolTip: qsTr("Server Settings")
                onClicked: RailActions.showServerSettings(sidebar.serverId, sidebar.serverName)
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
    }

    BusyIndicator {
        anchors.centerIn: list
        running: listModel.loading
        visible: running
    }

    // --- Body ------------------------------------------------------------------------------------
    ListView {
        id: list
        objectName: "sidebarChannels"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !listModel.loading
        clip: true
        topMargin: 8
        bottomMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        model: listModel.rows
        reuseItems: true

        delegate: Loader {
            id: row
            required property string kind
            required property string channelId
            required property string categoryId
            required property string name
            required property string rawName
            required property string type
            required property int indent
            required property bool collapsed
            required property bool selected
            required property int unread
            required property string badge
            required property int userLimit
            required property bool locked
            objectName: kind === "category" ? "category_" + categoryId : "row_" + channelId
            width: list.width
            sourceComponent: kind === "category" ? categoryRow : kind === "separator" ? separatorRow : channelRow
        }
    }

    Component {
        id: categoryRow
        Item {
            id: cat
            readonly property var row: parent
            height: 16 + 24
            MouseArea {
                anchors.fill: parent
                anchors.topMargin: 16
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                cursorShape: Qt.PointingHandCursor
                onClicked: function(mouse) {
                    if (mouse.button === Qt.RightButton)
                        sidebar.showCategoryMenu(cat.row.categoryId, mapToItem(null, mouse.x, mouse.y), cat)
                    else
                        listModel.toggleCategory(cat.row.categoryId)
                }
            }
            Row {
                x: 8
                y: 16
                height: 24
                width: parent.width - 16
                spacing: 4
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: cat.row.collapsed ? Icons.chevronRight : Icons.chevronDown
                    size: 14
                    color: "#8E9297"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 18 - (badge.visible ? badge.width + 8 : 0)
                    text: cat.row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#8E9297"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                }
                UnreadBadge {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                    text: cat.row.collapsed ? cat.row.badge : ""
                }
            }
        }
    }

    Component {
        id: separatorRow
        Item {
            readonly property var row: parent
            readonly property bool bare: row.rawName === "\u2500"
            height: 20
            Rectangle {
                visible: parent.bare
                x: 4; width: parent.width - 12
                anchors.verticalCenter: parent.verticalCenter
                height: 1
                color: Theme.border
            }
            Row {
                visible: !parent.bare
                x: 4; width: parent.width - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Rectangle { width: (parent.width - label.width - 8) / 2; height: 1; color: Theme.border; anchors.verticalCenter: parent.verticalCenter }
                Label { id: label; text: parent.parent.row.name; textFormat: Text.PlainText; color: "#8E9297"; font.pixelSize: 11 }
                Rectangle { width: (parent.width - label.width - 8) / 2; height: 1; color: Theme.border; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    Component {
        id: channelRow
        Column {
            id: entry
            readonly property var row: parent
            readonly property bool isVoice: row.type === "voice"
            readonly property color tone: row.unread > 0 ? "#DCDDDE" : row.selected ? "white" : "#8E9297"
            width: parent.width

            ItemDelegate {
                id: rowItem
                x: entry.row.indent === 1 ? 16 : 4
                width: entry.width - x - 8
                height: 34
                background: Rectangle {
                    radius: Theme.brSm
                    color: voiceDrop.containsDrag && voiceDrop.ok ? Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.18)
                         : entry.row.selected ? Qt.rgba(0x4F / 255, 0x54 / 255, 0x5C / 255, 0.3)
                         : rowItem.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                }
                contentItem: Row {
                    spacing: 6
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: entry.row.type === "voice" ? Icons.volume2
                                 : entry.row.type === "announcement" ? Icons.megaphone
                                 : entry.row.type === "forum" ? Icons.messagesSquare
                                 : entry.row.type === "board" ? Icons.layoutGrid : Icons.hash
                        size: 18
                        color: entry.tone
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: rowItem.availableWidth - 24 - (lock.visible ? 18 : 0) - trailing.width - 8
                        text: entry.row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: entry.tone
                        font.weight: entry.row.unread > 0 || entry.row.selected ? Font.DemiBold : Font.Normal
                    }
                    Icon {
                        id: lock
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.row.locked
                        codePoint: Icons.lock
                        size: 12
                        color: "#8E9297"
                    }
                    Item {
                        id: trailing
                        anchors.verticalCenter: parent.verticalCenter
                        width: limit.visible ? limit.implicitWidth : badge.visible ? badge.width : 0
                        height: 16
                        // The user limit after the number of people in the channel now.
                        Label {
                            id: limit
                            objectName: "voiceLimit_" + entry.row.channelId
                            visible: entry.row.userLimit > 0
                            textFormat: Text.PlainText
                            text: visible ? rosterPlace.count + "/" + entry.row.userLimit : ""
                            color: "#8E9297"
                            font.pixelSize: 11
                        }
                        UnreadBadge { id: badge; text: entry.row.badge }
                    }
                }
                onClicked: sidebar.channelSelected(entry.row.channelId)
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: function(mouse) {
                        sidebar.showChannelMenu(entry.row.channelId, mapToItem(null, mouse.x, mouse.y), rowItem)
                    }
                }
                // A voice participant dragged here from another channel's roster moves there.
                DropArea {
                    id: voiceDrop
                    property bool ok: false
                    anchors.fill: parent
                    enabled: entry.isVoice
                    keys: ["voiceMove"]
                    onEntered: function(drag) {
                        const data = drag.source ? drag.source.voiceMoveData : null
                        ok = !!data && listModel.acceptsVoiceMove(data.sourceChannelId, entry.row.channelId)
                        drag.accepted = ok
                    }
                    onExited: ok = false
                    onDropped: function(drop) {
                        const data = drop.source ? drop.source.voiceMoveData : null
                        ok = false
                        if (data) {
                            listModel.moveVoiceParticipant(data.userId, data.sourceChannelId, entry.row.channelId)
                            drop.accept()
                        }
                    }
                }
            }
            VoiceRosterPlace {
                id: rosterPlace
                visible: entry.isVoice
                width: parent.width
                channelId: entry.row.channelId
                serverId: sidebar.serverId
                roster: sidebar.voiceRoster
            }
        }
    }
}
