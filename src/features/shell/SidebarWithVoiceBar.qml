import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Shell
import CorvidHall.VoiceWidgets

// The channel sidebar's frame: the sidebar taking the free height and the call bar under it.
// The sidebar here is the channel list's place: the selected server's name and its channels by
// name; the channel tree with categories and unread counts arrives with the channels feature.
Item {
    id: frame
    objectName: "channelSidebar"

    property ShellWrapperModel model

    Column {
        anchors.fill: parent

        Rectangle {
            width: parent.width
            height: 48
            color: "transparent"
            Label {
                objectName: "sidebarServerName"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: frame.model && frame.model.selectedServer ? frame.model.selectedServer.name : ""
                font: Theme.titleMedium.font
                color: Theme.text
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.border
            }
        }

        ListView {
            id: channels
            objectName: "sidebarChannels"
            width: parent.width
            height: parent.height - 48 - callBar.height
            clip: true
            topMargin: 8
            boundsBehavior: Flickable.StopAtBounds
            model: frame.model ? frame.model.channels : []
            delegate: Column {
                id: entry
                required property var modelData
                width: channels.width

            ItemDelegate {
                id: row
                readonly property var modelData: entry.modelData
                objectName: "channel_" + modelData.channelId
                x: 8
                width: channels.width - 16
                height: modelData.type === "separator" ? 28 : 34
                enabled: modelData.type !== "separator"
                highlighted: frame.model.locationChannelId === modelData.channelId
                background: Rectangle {
                    radius: Theme.brSm
                    color: row.highlighted ? Qt.rgba(1, 1, 1, 0.08) : row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                }
                contentItem: Row {
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.modelData.type !== "separator"
                        codePoint: row.modelData.type === "voice" ? Icons.volume2 : Icons.hash
                        size: 16
                        color: row.highlighted ? Theme.text : Theme.muted
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.width - 48
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: row.modelData.type === "separator" ? row.modelData.name.toUpperCase() : row.modelData.name
                        color: row.highlighted ? Theme.text : Theme.textSmall
                        font.pixelSize: row.modelData.type === "separator" ? 11 : 14
                        font.weight: row.modelData.type === "separator" ? Font.DemiBold : Font.Normal
                    }
                }
                onClicked: frame.model.tapChannel(modelData.channelId)
            }

            // Who is in a voice channel, under its row.
            VoiceRoster {
                width: parent.width
                channelId: entry.modelData.type === "voice" ? entry.modelData.channelId : ""
                serverId: frame.model ? frame.model.selectedServerId : ""
            }
            }
        }

        CallBarPlace {
            id: callBar
            width: parent.width
        }
    }
}
