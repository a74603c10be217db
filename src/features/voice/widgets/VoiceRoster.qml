import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Servers
import CorvidHall.VoiceWidgets

// The people in one voice channel, under its row in the channel sidebar; it takes no room while
// the channel is empty. Each row: the avatar with the speaking ring, the name, the badges of what
// the person (red) or a moderator (amber) switched off, and a screen badge while sharing. The own
// row ends in the quick voice settings; someone not at 100 % ends in their volume. A secondary
// click on someone else opens the voice actions the viewer's rights allow. A viewer who may move
// members can drag anyone else onto another voice row: the drag carries the key "voiceMove" and,
// on its source, `voiceMoveData` {userId, sourceChannelId}.
Column {
    id: roster
    objectName: "voiceRoster_" + channelId

    property string channelId
    property string serverId

    readonly property int count: rosterModel.participants.count

    VoiceRosterModel {
        id: rosterModel
        channelId: roster.channelId
        serverId: roster.serverId
    }

    function openVolume(userId, name, volume) {
        Ui.showAppModalBottomSheet(roster, Qt.resolvedUrl("VoiceVolumeSheet.qml"),
                                   { roster: rosterModel, userId: userId, name: name, volume: volume })
    }
    function openQuickSettings() {
        Ui.showAppModalBottomSheet(roster, Qt.resolvedUrl("VoiceQuickSettingsSheet.qml"), { roster: rosterModel })
    }
    function openActions(entry, position) {
        const items = [{ text: qsTr("Adjust volume"), value: "voice_volume", icon: Icons.volume2 }]
        if (entry.canMute)
            items.push({ text: entry.serverMuted ? qsTr("Server-unmute") : qsTr("Server-mute"), value: "voice_server_mute",
                         icon: entry.serverMuted ? Icons.mic : Icons.micOff })
        if (entry.canDeafen)
            items.push({ text: entry.serverDeafened ? qsTr("Server-undeafen") : qsTr("Server-deafen"), value: "voice_server_deafen",
                         icon: entry.serverDeafened ? Icons.headphones : Icons.headphoneOff })
        if (entry.canDisconnect)
            items.push({ text: qsTr("Disconnect from voice"), value: "voice_disconnect", icon: Icons.phoneOff, color: "#ED4245" })
        const userId = entry.userId
        const name = entry.name
        const volume = entry.volume
        Ui.showAppMenu(roster, items, { globalPosition: position }).then(function(value) {
            if (value === "voice_volume")
                roster.openVolume(userId, name, volume)
            else if (value === "voice_server_mute")
                rosterModel.serverMute(userId)
            else if (value === "voice_server_deafen")
                rosterModel.serverDeafen(userId)
            else if (value === "voice_disconnect")
                Ui.showAppDialog(Qt.resolvedUrl("DisconnectVoiceDialog.qml"), { name: name }).then(function(yes) {
                    if (yes === true)
                        rosterModel.disconnectFromVoice(userId)
                })
        })
    }

    spacing: 0
    visible: count > 0
    height: count > 0 ? implicitHeight : 0

    Repeater {
        model: rosterModel.participants
        delegate: Item {
            id: entry
            required property string userId
            required property string name
            required property bool muted
            required property bool deafened
            required property bool speaking
            required property bool screenshare
            required property bool serverMuted
            required property bool serverDeafened
            required property bool draggable
            required property bool isSelf
            required property bool isMember
            required property real volume
            required property string trailing
            required property bool canMute
            required property bool canDeafen
            required property bool canDisconnect
            objectName: "voiceParticipant_" + userId
            width: roster.width
            height: 36
            opacity: dragArea.drag.active ? 0.4 : 1

            readonly property var voiceMoveData: ({ userId: entry.userId, sourceChannelId: roster.channelId })

            Drag.active: dragArea.drag.active
            Drag.keys: ["voiceMove"]
            Drag.source: entry
            Drag.hotSpot.x: 12
            Drag.hotSpot.y: 15

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 28
                anchors.rightMargin: 8
                anchors.topMargin: 2
                anchors.bottomMargin: 2
                radius: Theme.brSm
                color: dragArea.containsMouse ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
            }

            MouseArea {
                id: dragArea
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                cursorShape: entry.draggable ? Qt.OpenHandCursor : Qt.ArrowCursor
                drag.target: entry.draggable ? entry : null
                drag.axis: Drag.YAxis
                onClicked: function(mouse) {
                    if (mouse.button === Qt.RightButton && !entry.isSelf && entry.isMember)
                        roster.openActions(entry, entry.mapToItem(null, mouse.x, mouse.y))
                }
                onReleased: {
                    entry.Drag.drop()
                    entry.y = entry.y // the Column puts the row back
                }
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 32
                spacing: 8

                SpeakingAvatarRing {
                    objectName: "voicedot_" + entry.userId
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    speaking: entry.speaking
                    MemberAvatar {
                        serverId: roster.serverId
                        userId: entry.userId
                        fallbackName: entry.name
                        size: 28
                    }
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, Math.min(implicitWidth, entry.width - 32 - 28 - 8 - badges.width - trailingButton.width - 24))
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: entry.name
                    font.pixelSize: 11
                    color: entry.speaking ? Theme.text : "#B9BBBE"
                }
                Row {
                    id: badges
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Repeater {
                        model: [
                            { on: entry.muted, icon: Icons.micOff, colour: "#ED4245" },
                            { on: entry.deafened, icon: Icons.headphoneOff, colour: "#ED4245" },
                            { on: entry.serverMuted, icon: Icons.micOff, colour: "#FFB74D" },
                            { on: entry.serverDeafened, icon: Icons.headphoneOff, colour: "#FFB74D" },
                            { on: entry.screenshare, icon: Icons.monitor, colour: "#B9BBBE" }
                        ]
                        delegate: Icon {
                            required property var modelData
                            visible: modelData.on
                            codePoint: modelData.icon
                            size: 16
                            color: modelData.colour
                        }
                    }
                }
                ToolButton {
                    id: trailingButton
                    objectName: "voicetrailing_" + entry.userId
                    anchors.verticalCenter: parent.verticalCenter
                    visible: entry.trailing.length > 0
                    implicitWidth: visible ? 22 : 0
                    implicitHeight: 22
                    Accessible.role: Accessible.Button
                    Accessible.name: entry.isSelf ? qsTr("Voice settings") : qsTr("Adjust volume")
                    onClicked: entry.isSelf ? roster.openQuickSettings() : roster.openVolume(entry.userId, entry.name, entry.volume)
                    contentItem: Icon {
                        codePoint: entry.trailing === "settings" ? Icons.settings
                                 : entry.trailing === "louder" ? Icons.volume2 : Icons.volume1
                        size: 14
                        color: "#72767D"
                    }
                    background: Item {}
                }
            }
        }
    }
}
