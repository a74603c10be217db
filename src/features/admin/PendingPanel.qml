import QtQuick
import CorvidHall.Theme
import CorvidHall.Widgets

// A category whose tool has not arrived yet shows that tool's own empty state.
Item {
    id: panel
    objectName: "adminPending_" + category
    property string category
    // The logs panel's identity ("logs-" and the node id, or "logs-all").
    property string identity

    readonly property var look: {
        switch (category) {
        case "users": return { icon: Icons.users, title: qsTr("No users found") }
        case "guilds": return { icon: Icons.server, title: qsTr("No guilds found") }
        case "storage": return { icon: Icons.hardDrive, title: qsTr("No CS clusters registered.") }
        case "fleet": return { icon: Icons.network, title: qsTr("No nodes registered.") }
        case "nodes": return { icon: Icons.boxes, title: qsTr("No clusters yet. Create one to add nodes under it.") }
        case "reports": return { icon: Icons.flag, title: qsTr("No reports") }
        case "logs": return { icon: Icons.terminal, title: qsTr("No log entries match these filters.") }
        case "retention": return { icon: Icons.archive, title: qsTr("No retention-registry entries") }
        case "dataRequests": return { icon: Icons.download, title: qsTr("No data requests") }
        default: return { icon: Icons.userSearch, title: qsTr("Enter a handle or user ID to review all their content.") }
        }
    }

    EmptyState {
        anchors.fill: parent
        codePoint: panel.look.icon
        title: panel.look.title
    }
}
