import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Settings
import CorvidHall.Servers
import CorvidHall.SoundboardWidgets

// A server's settings: the categories the user's bits open, beside the selected one's panel.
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

    Label {
        objectName: "noSettingsText"
        anchors.centerIn: parent
        visible: !model.loading && model.categories.length === 0
        textFormat: Text.PlainText
        text: qsTr("You have no settings to manage on this server")
        color: Theme.muted
    }

    SettingsShell {
        anchors.fill: parent
        visible: !model.loading && model.categories.length > 0
        categories: model.categories.map(c => ({ id: c.id, label: c.label, icon: Icons[c.icon] }))
        selectedId: model.selected
        onSelect: function(id) { model.selected = id }
        // Only a category the bits open builds its panel (the first one for any other id).
        panelBuilder: function(id) {
            const ids = model.categories.map(c => c.id)
            const shown = ids.indexOf(id) >= 0 ? id : ids[0]
            return shown === "roles" ? rolesPanel : shown === "overview" ? overviewPanel
                 : shown === "soundboard" ? soundboardPanel : null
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
        id: soundboardPanel
        ServerSoundboardSettingsPanel { serverId: view.serverId }
    }
}
