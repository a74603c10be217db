import QtQuick
import CorvidHall.Theme
import CorvidHall.Settings
import CorvidHall.Admin

// The operators' console: fifteen categories in the settings shell and the panel of the selected
// one; only that panel exists, so leaving a category discards its view state. Every opening
// starts on the dashboard. Shown as the page of "/admin" and inside the "Admin Panel" overlay.
Item {
    id: screen
    objectName: "adminScreen"
    implicitWidth: 1100
    implicitHeight: 720

    property string selectedId: "dashboard"
    // The node whose logs the logs panel shows; set by the fleet panel's jump, kept until the
    // console closes.
    property string logsNodeId: ""
    readonly property string logsIdentity: "logs-" + (logsNodeId.length > 0 ? logsNodeId : "all")

    readonly property var categories: [
        { id: "dashboard", icon: Icons.layoutDashboard, label: qsTr("Dashboard") },
        { id: "users", icon: Icons.users, label: qsTr("Users") },
        { id: "guilds", icon: Icons.server, label: qsTr("Guilds") },
        { id: "storage", icon: Icons.hardDrive, label: qsTr("Storage") },
        { id: "fleet", icon: Icons.network, label: qsTr("Fleet") },
        { id: "audit", icon: Icons.scrollText, label: qsTr("Audit Log") },
        { id: "ratelimits", icon: Icons.gauge, label: qsTr("Rate Limits") },
        { id: "nodes", icon: Icons.boxes, label: qsTr("Clusters") },
        { id: "reports", icon: Icons.flag, label: qsTr("Reports") },
        { id: "clientErrors", icon: Icons.bug, label: qsTr("Client Errors") },
        { id: "battery", icon: Icons.battery, label: qsTr("Battery") },
        { id: "logs", icon: Icons.terminal, label: qsTr("Logs") },
        { id: "retention", icon: Icons.archive, label: qsTr("Retention") },
        { id: "dataRequests", icon: Icons.download, label: qsTr("Data requests") },
        { id: "userInspection", icon: Icons.userSearch, label: qsTr("User inspection") }
    ]

    // The fleet panel's jump to one node's logs: node and category change together.
    function openLogsForNode(nodeId) {
        logsNodeId = nodeId
        selectedId = "logs"
    }

    function panel(id) {
        switch (id) {
        case "audit": return auditPanel
        case "ratelimits": return rateLimitsPanel
        case "clientErrors": return clientErrorsPanel
        case "battery": return batteryPanel
        case "reports": return reportsPanel
        case "retention": return retentionPanel
        case "dataRequests": return dataRequestsPanel
        case "userInspection": return userInspectionPanel
        case "users": return usersPanel
        case "guilds": return guildsPanel
        case "fleet": return fleetPanel
        case "logs": return logsPanel
        case "nodes": return nodesPanel
        case "storage":
            return pendingPanel
        default: return dashboardPanel
        }
    }

    // Keeps the console's shared state (and its live server-health subscription) from the first
    // opening on; the state outlives the console.
    AdminKeeper {}

    SettingsShell {
        anchors.fill: parent
        categories: screen.categories
        selectedId: screen.selectedId
        onSelect: function(id) { screen.selectedId = id }
        panelBuilder: screen.panel
    }

    Component { id: dashboardPanel; DashboardTab {} }
    Component { id: auditPanel; AuditTab {} }
    Component { id: rateLimitsPanel; RateLimitsTab {} }
    Component { id: clientErrorsPanel; ClientErrorsTab {} }
    Component { id: batteryPanel; BatteryTab {} }
    Component { id: reportsPanel; ReportsTab {} }
    Component { id: retentionPanel; RetentionTab {} }
    Component { id: dataRequestsPanel; DataRequestsTab {} }
    Component { id: userInspectionPanel; UserInspectionTab {} }
    Component { id: usersPanel; UsersTab {} }
    Component { id: guildsPanel; GuildsTab {} }
    Component { id: nodesPanel; NodesTab {} }
    Component { id: fleetPanel; FleetTab { onOpenLogs: screen.openLogsForNode } }
    // A new node id gives a new logs view: nothing of the previous node's view is reused.
    Component {
        id: logsPanel
        Item {
            // Keyed by the identity: a new node id builds a fresh view.
            Repeater {
                model: [screen.logsIdentity]
                ServerLogsTab { anchors.fill: parent; nodeId: screen.logsNodeId }
            }
        }
    }
    Component { id: pendingPanel; PendingPanel { category: screen.selectedId; identity: screen.logsIdentity } }
}
