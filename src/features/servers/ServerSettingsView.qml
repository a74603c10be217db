import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Settings
import CorvidHall.Servers
import CorvidHall.SoundboardWidgets

// A server's settings: its categories beside the selected one's panel.
// Only the shown panel exists, so leaving a category drops its unsaved edits.
Item {
    id: view
    objectName: "serverSettingsView"

    property string serverId
    signal closed()

    ServerSettingsViewModel {
        id: model
        serverId: view.serverId
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: model.loading
        visible: running
    }

    SettingsShell {
        anchors.fill: parent
        visible: !model.loading
        categories: model.categories.map(c => ({ id: c.id, label: c.label, icon: Icons[c.icon] }))
        selectedId: model.selected
        onSelect: function(id) { model.selected = id }
        // The general settings for any id without a panel of its own; no panel at all without
        // categories (no running client).
        panelBuilder: function(id) {
            if (model.categories.length === 0)
                return null
            return ({ roles: rolesPanel, members: membersPanel, moderation: moderationPanel,
                      whisper: whisperPanel, channels: channelsPanel,
                      emojis: emojisPanel, mentions: mentionsPanel, soundboard: soundboardPanel })[id] || overviewPanel
        }
    }

    Component {
        id: overviewPanel
        OverviewTab {
            serverId: view.serverId
            onDeleted: view.closed()
        }
    }
    Component {
        id: rolesPanel
        RolesTab { serverId: view.serverId }
    }
    Component {
        id: membersPanel
        MembersTab { serverId: view.serverId }
    }
    Component {
        id: moderationPanel
        ModerationTab { serverId: view.serverId }
    }
    Component {
        id: whisperPanel
        WhisperTab { serverId: view.serverId }
    }
    Component {
        id: channelsPanel
        ChannelsTab { serverId: view.serverId }
    }
    Component {
        id: emojisPanel
        EmojisTab { serverId: view.serverId }
    }
    Component {
        id: mentionsPanel
        MentionsTab { serverId: view.serverId }
    }
    Component {
        id: soundboardPanel
        ServerSoundboardSettingsPanel { serverId: view.serverId }
    }
}
