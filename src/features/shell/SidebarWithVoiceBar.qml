import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Channels
import CorvidHall.Servers
import CorvidHall.Shell
import CorvidHall.VoiceWidgets

// The channel sidebar's frame: the selected server's channel list taking the free height and
// the call bar under it.
Item {
    id: frame
    objectName: "channelSidebar"

    property ShellWrapperModel model

    ServerPermissionsWatch {
        id: permissions
        serverId: frame.model ? frame.model.selectedServerId : ""
    }

    Column {
        anchors.fill: parent

        ChannelList {
            width: parent.width
            height: parent.height - callBar.height
            server: frame.model ? frame.model.selectedServer : undefined
            serverName: frame.model && frame.model.selectedServer ? frame.model.selectedServer.name : ""
            serverId: frame.model ? frame.model.selectedServerId : ""
            permissions: permissions.bits
            onChannelSelected: function(channelId) { frame.model.tapChannel(channelId) }
            voiceRoster: Component {
                VoiceRoster {}
            }
        }

        CallBarPlace {
            id: callBar
            width: parent.width
        }
    }
}
