import QtQuick
import CorvidHall.Servers
import CorvidHall.Shell

// The member panel's place: the selected server's member panel (a group direct message has its
// own, DmMemberSidebarPanel).
Item {
    id: panel
    objectName: "memberPanel"

    property ShellWrapperModel model

    ServerPermissionsWatch {
        id: permissions
        serverId: panel.model ? panel.model.selectedServerId : ""
    }

    MemberSidebarPanel {
        anchors.fill: parent
        serverId: panel.model ? panel.model.selectedServerId : ""
        permissions: permissions.bits
    }
}
