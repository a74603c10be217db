pragma Singleton
import QtQuick
import CorvidHall.Users

// Opens the user menu of a server member; the user actions decide what it offers.
QtObject {
    // `member`: the Member record; ranks are numbers, or -1 for none.
    function showUnifiedMenu(context, serverId, member, permissions, targetRank, viewerRank, windowPosition) {
        if (!member)
            return
        const ctx = People.context(People.fromMember(member), serverId, permissions,
                                   targetRank >= 0 ? targetRank : undefined, viewerRank >= 0 ? viewerRank : undefined)
        People.openContextMenu(context, ctx, windowPosition)
    }
}
