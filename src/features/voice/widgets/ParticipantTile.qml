import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Servers

// A person without video on a call stage: the avatar in the middle (with the speaking ring), the
// name along the bottom and the badges of what the person or a moderator switched off.
Rectangle {
    id: tile
    objectName: "participant_tile_" + userId

    property string userId
    property string serverId
    property string name
    property bool speaking
    property bool muted
    property bool deafened
    property bool serverMuted
    property bool serverDeafened
    property bool screenshare

    readonly property real side: Math.min(width > 0 ? width : 180, height > 0 ? height : 180)

    radius: Theme.brMd
    color: "#1E2027"
    border.width: speaking ? 2 : 0
    border.color: "#00E676"
    clip: true

    SpeakingAvatarRing {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -nameLabel.height / 2
        width: avatar.width
        height: avatar.height
        speaking: tile.speaking
        MemberAvatar {
            id: avatar
            serverId: tile.serverId
            userId: tile.userId
            fallbackName: tile.name
            // Room for the name under it.
            size: Math.max(8, Math.min(0.984 * tile.side, tile.height - nameLabel.height - 12) * 0.6)
        }
    }

    Label {
        id: nameLabel
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 16
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: tile.name
        font.pixelSize: 14
        color: "#B9BBBE"
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.bottom: nameLabel.top
        anchors.bottomMargin: 4
        spacing: 4
        Repeater {
            model: [
                { key: "participant_tile_server_deafen_badge", on: tile.serverDeafened, colour: "#FFB74D", icon: Icons.headphoneOff },
                { key: "participant_tile_deafen_badge", on: tile.deafened && !tile.serverDeafened, colour: "#72767D", icon: Icons.headphoneOff },
                { key: "participant_tile_server_mute_badge", on: tile.serverMuted, colour: "#FFB74D", icon: Icons.micOff },
                { key: "participant_tile_mute_badge", on: tile.muted && !tile.serverMuted, colour: "#ED4245", icon: Icons.micOff }
            ]
            delegate: Rectangle {
                required property var modelData
                objectName: modelData.key
                visible: modelData.on
                width: 22
                height: 22
                radius: 11
                color: modelData.colour
                Icon {
                    anchors.centerIn: parent
                    codePoint: modelData.icon
                    size: 14
                    color: "white"
                }
            }
        }
    }

    Rectangle {
        objectName: "participant_tile_share_badge"
        visible: tile.screenshare
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 22
        height: 22
        radius: 11
        color: "#7C4DFF"
        Icon {
            anchors.centerIn: parent
            codePoint: Icons.monitor
            size: 14
            color: "white"
        }
    }
}
