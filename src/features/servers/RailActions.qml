pragma Singleton
import QtQuick
import CorvidHall.Router
import CorvidHall.Ui
import CorvidHall.Servers
import CorvidHall.Widgets

// How the rail and the channel sidebar open the views of other parts of the client, one
// function each, so that each is pointed at its view in one place: the invite, join,
// create-server and template-import dialogs (through ServerDialogs), the server settings, the
// report sheet and the user settings.
QtObject {
    // The invite dialog of a server; `slug` is its vanity slug, else its handle ("" for none).
    function showInviteDialog(serverId, slug) {
        return ServerDialogs.showInviteDialog(serverId, slug)
    }

    function showCreateServerDialog() {
        return ServerDialogs.showCreateServerDialog()
    }

    function showJoinServerDialog() {
        return ServerDialogs.showJoinServerDialog()
    }

    function showImportDiscordDialog() {
        return ServerDialogs.showServerTemplateImportDialog()
    }

    // The server's settings: the shell's server settings location.
    function showServerSettings(serverId, serverName) {
        if (Navigation.router)
            Navigation.router.go("/servers/" + serverId + "/settings")
    }

    // The report sheet for a server (entity type "guild").
    function showReportSheet(context, serverId) {
        return ChatSheets.showReportSheet(context, serverId, "guild", {})
    }

    // The user settings, in the settings overlay.
    function showUserSettings() {
        return Ui.showSettingsOverlay("qrc:/CorvidHall/Settings/SettingsScreen.qml", qsTr("User Settings"))
    }

    function showServerProfileDialog(serverId) {
        return Ui.showSettingsOverlay(Qt.resolvedUrl("ServerProfileDialog.qml"), qsTr("Server Profile"),
                                      { serverId: serverId })
    }
}
