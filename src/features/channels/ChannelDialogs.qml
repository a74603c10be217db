pragma Singleton
import QtQuick
import CorvidHall.Ui

// Opens the channel dialogs; each returns at once (the dialog reports its own failures).
QtObject {
    // `type`: "text", "voice", "forum" or "board"; `categoryId`: "" for a top-level channel.
    function showCreateChannelDialog(serverId, type, categoryId) {
        Ui.showAppDialog(Qt.resolvedUrl("CreateChannelDialog.qml"),
                         { serverId: serverId, type: type, categoryId: categoryId || "" })
    }

    function showEditChannelDialog(channel) {
        Ui.showAppDialog(Qt.resolvedUrl("EditChannelDialog.qml"), { channel: channel })
    }

    // The permission-override editor of a channel ("channel") or category ("category"), over
    // the view that opened it. It lives with the server settings, which hold the roles.
    function showOverrideEditorDialog(scope, serverId, targetId, title, channelType, permissionsVersion) {
        Ui.showAppDialog("qrc:/CorvidHall/Servers/OverrideEditorDialog.qml",
                         { scope: scope, serverId: serverId, targetId: targetId, title: title,
                           channelType: channelType || "", permissionsVersion: permissionsVersion || 1 })
    }
}
