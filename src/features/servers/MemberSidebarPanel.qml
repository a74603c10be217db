import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Servers
import CorvidHall.Users

// The member panel of a server: its members under their highest role while online, the other
// online members, then the offline ones.
Item {
    id: panel
    objectName: "memberSidebarPanel"

    property alias serverId: members.serverId
    // The viewer's permission bits in the server (0 while unknown).
    property var permissions: 0

    MemberPanelModel { id: members }

    // The user menu of a member at a window position.
    function showUnifiedMenu(userId, windowPosition) {
        MemberMenus.showUnifiedMenu(panel, panel.serverId, members.memberOf(userId), panel.permissions,
                                    members.rankOf(userId), members.viewerRank, windowPosition)
    }

    Rectangle {
        id: header
        width: parent.width
        height: 48
        color: "transparent"
        Label {
            objectName: "memberPanelTitle"
            anchors.fill: parent
            anchors.leftMargin: 16
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: qsTr("Members") + " — " + members.memberCount
            font: Theme.titleMedium.font
            color: Theme.text
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
    }

    BusyIndicator {
        anchors.centerIn: list
        running: members.loading
        visible: running
    }

    Label {
        anchors.centerIn: list
        visible: !members.loading && list.count === 0
        text: "No members"
        color: Theme.muted
    }

    ListView {
        id: list
        objectName: "memberList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: !members.loading
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: members.rows
        reuseItems: true
        cacheBuffer: 400

        delegate: Loader {
            id: row
            required property string kind
            required property string label
            required property string color
            required property int count
            required property string userId
            required property string name
            required property bool isSelf
            required property string avatarUrl
            required property string avatarHash
            width: list.width
            sourceComponent: kind === "header" ? headerRow : memberRow
        }
    }

    // Rows are made as they scroll in and reused as they scroll out: plain text items, and
    // nothing looked up twice per row.
    Component {
        id: headerRow
        Item {
            readonly property var row: parent
            height: 36
            Text {
                x: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                text: parent.row.label + " — " + parent.row.count
                textFormat: Text.PlainText
                color: parent.row.color
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 0.5
            }
        }
    }

    Component {
        id: memberRow
        Item {
            id: tile
            readonly property var row: parent
            // A reused row briefly holds a header's empty id before it is switched over.
            readonly property var member: row.userId.length > 0 ? members.memberOf(row.userId) : undefined
            readonly property int rank: member ? members.rankOf(row.userId) : -1
            objectName: "member_" + row.userId
            height: 52
            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                radius: Theme.brSm
                visible: hover.containsMouse
                color: Qt.rgba(0x4F / 255, 0x54 / 255, 0x5C / 255, 0.2)
            }
            MouseArea {
                id: hover
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.RightButton
                // The viewer's own row has no menu: a secondary tap on oneself does nothing.
                onClicked: function(mouse) {
                    if (!tile.row.isSelf)
                        panel.showUnifiedMenu(tile.row.userId, mapToItem(null, mouse.x, mouse.y))
                }
            }
            UserTarget {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 42
                height: 42
                identity: tile.member ? People.fromMember(tile.member) : People.fromId(tile.row.userId, tile.row.name)
                serverId: panel.serverId
                viewerPermissions: panel.permissions
                targetRank: tile.rank >= 0 ? tile.rank : null
                viewerRank: members.viewerRank >= 0 ? members.viewerRank : null
                hoverCard: true
                contextMenu: false
                MemberAvatar {
                    serverId: panel.serverId
                    userId: tile.row.userId
                    fallbackName: tile.row.name
                    fallbackAvatarUrl: tile.row.avatarUrl
                    fallbackAvatarHash: tile.row.avatarHash
                    size: 42
                    showPresence: true
                }
            }
            Text {
                objectName: "memberName"
                x: 16 + 42 + 8
                anchors.verticalCenter: parent.verticalCenter
                width: tile.width - x - 16
                text: tile.row.name + (tile.row.isSelf ? " (You)" : "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: tile.row.isSelf ? "#DCDDDE" : "#B9BBBE"
            }
        }
    }
}
