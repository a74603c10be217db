import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Shell
import CorvidHall.Chat
import CorvidHall.Forum
import CorvidHall.Layout
import CorvidHall.Servers
import CorvidHall.VoiceWidgets

// The page of a channel: the voice stage for a voice channel (with the channel's chat to dock
// beside it), the forum screen for a forum or board, the chat screen otherwise. It selects its channel after the first frame when
// the selection differs, and again for each channel the kept page is handed later.
Item {
    id: page
    objectName: "channelView"

    property string serverId
    property string channelId

    // The shell frame around the page (AppShellWrapper) and its model.
    // Looked up again when the page enters the window: the router may build it before the
    // frame holds it.
    readonly property Item frame: {
        void page.Window.window
        for (let p = parent; p; p = p.parent) {
            if (p.model && p.model instanceof ShellWrapperModel)
                return p
        }
        return null
    }
    readonly property ShellWrapperModel shell: frame ? frame.model : null
    readonly property var channel: {
        const list = shell ? shell.channels : []
        for (let i = 0; i < list.length; ++i) {
            if (list[i].channelId === channelId)
                return list[i]
        }
        return null
    }
    // A channel not (yet) in the list counts as a text channel named by its id.
    readonly property string type: channel ? channel.type : "text"
    readonly property string name: channel ? channel.name : channelId

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // After the first frame the page makes its channel the selected one.
    Connections {
        id: firstFrame
        target: page.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            if (page.shell && page.channelId.length > 0)
                page.shell.ensureChannelSelected(page.channelId)
        }
    }

    onChannelIdChanged: {
        if (!firstFrame.enabled && page.shell && page.channelId.length > 0)
            page.shell.ensureChannelSelected(page.channelId)
    }

    readonly property bool isForum: type === "forum" || type === "board"
    readonly property bool isChat: type !== "voice" && !isForum

    Loader {
        anchors.fill: parent
        active: page.isForum
        sourceComponent: ForumChannelScreen {
            serverId: page.serverId
            channelId: page.channelId
            channelName: page.name
            channelType: page.type
        }
    }

    Loader {
        anchors.fill: parent
        active: page.isChat
        sourceComponent: ChatScreen {
            serverId: page.serverId
            channelId: page.channelId
            channelName: page.name
            channelType: page.type
            memberPanelVisible: page.frame ? page.frame.membersShown : true
            onToggleMembers: {
                if (page.frame)
                    page.frame.toggleMembers()
                else
                    LayoutPreferences.setMemberPanelVisible(!LayoutPreferences.memberPanelVisible)
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: page.type === "voice"
        sourceComponent: VoiceStageView {
            serverId: page.serverId
            channelId: page.channelId
            chat: Component {
                ChatScreen {
                    serverId: page.serverId
                    channelId: page.channelId
                    channelName: page.name
                    channelType: page.type
                    memberPanelVisible: false
                    showMembersButton: false
                }
            }
        }
    }

    // While the server's gateway is down, a line under the header says so (the rail's dot
    // alone is easy to miss); it goes when the connection is back.
    ServerConnectionWatch {
        id: connection
        serverId: page.serverId
    }
    Rectangle {
        objectName: "serverUnreachableLine"
        visible: connection.unreachable
        y: 48
        z: 2
        width: parent.width
        height: unreachableText.implicitHeight + 12
        color: "#5C2B2E"
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.triangleAlert
                size: 16
                color: "#F2B8B5"
            }
            Label {
                id: unreachableText
                objectName: "serverUnreachableText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.parent.width - 48)
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: connection.serverName.length > 0
                      ? qsTr("Can't reach %1 — reconnecting…").arg(connection.serverName)
                      : qsTr("Can't reach this server — reconnecting…")
                color: "#F2B8B5"
                font.pixelSize: 13
            }
        }
    }
}
