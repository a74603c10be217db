pragma Singleton
import QtQuick

// Opens the user menu of a server member (the user actions decide what it offers).
QtObject {
    function showUnifiedMenu(context, serverId, userId, permissions, targetRank, viewerRank, windowPosition) {
    }
}
