import QtQuick
import CorvidHall.Servers
import CorvidHall.Shell

// The server rail's place: the servers feature's rail, wired to the shell's navigation.
Item {
    id: rail
    objectName: "serverRail"

    property ShellWrapperModel model
    signal adminRequested()

    implicitWidth: 72

    ServerList {
        anchors.fill: parent
        homeSelected: rail.model && rail.model.homeActive
        adminSelected: rail.model && rail.model.adminActive
        mentionsSelected: rail.model && rail.model.mentionsActive
        onServerSelected: function(serverId) { rail.model.selectServer(serverId) }
        onHomeRequested: rail.model.goHome()
        onMentionsRequested: rail.model.openMentions()
        onAdminRequested: rail.adminRequested()
    }
}
