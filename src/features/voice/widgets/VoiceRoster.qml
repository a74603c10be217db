import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.VoiceWidgets

// The people in one voice channel, under its row in the channel sidebar; it takes no room while
// the channel is empty. A viewer who may move members can drag anyone else onto another voice
// row: the drag carries the key "voiceMove" and, on its source, `voiceMoveData` {userId,
// sourceChannelId}.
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
            required property bool serverMuted
            required property bool serverDeafened
            required property bool draggable
            objectName: "voiceParticipant_" + userId
            width: roster.width
            height: 30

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
                radius: Theme.brSm
                color: dragArea.containsMouse ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 36
                spacing: 8

                Rectangle {
                    id: badge
                    width: 20
                    height: 20
                    radius: 10
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.primary
                    border.width: entry.speaking ? 2 : 0
                    border.color: "#00E676"
                    Label {
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: entry.name.length > 0 ? String.fromCodePoint(entry.name.codePointAt(0)).toUpperCase() : "?"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: Theme.onPrimary
                    }
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, entry.width - 36 - 28 - 8 - 40)
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: entry.name
                    font.pixelSize: 13
                    color: entry.speaking ? Theme.text : Theme.textSmall
                }
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: entry.muted || entry.serverMuted
                    codePoint: Icons.micOff
                    size: 14
                    color: entry.serverMuted ? "#FFB74D" : "#ED4245"
                }
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: entry.deafened || entry.serverDeafened
                    codePoint: Icons.headphoneOff
                    size: 14
                    color: entry.serverDeafened ? "#FFB74D" : "#ED4245"
                }
            }

            MouseArea {
                id: dragArea
                anchors.fill: parent
                hoverEnabled: true
                enabled: entry.draggable
                cursorShape: enabled ? Qt.OpenHandCursor : Qt.ArrowCursor
                drag.target: enabled ? entry : null
                drag.axis: Drag.YAxis
                onReleased: {
                    entry.Drag.drop()
                    entry.y = entry.y // the Column puts the row back
                }
            }
        }
    }
}
