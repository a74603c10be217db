import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Admin

// Every node of the service grouped by cluster; a row opens the node's detail in its place.
Item {
    id: tab
    objectName: "fleetTab"
    // Called with a node id: the console opens that node's server logs.
    property var onOpenLogs: null

    readonly property FleetModel model: fleet
    FleetModel { id: fleet; language: Qt.uiLanguage }

    Item {
        anchors.fill: parent
        visible: fleet.selectedId.length === 0

        BusyIndicator { anchors.centerIn: parent; visible: fleet.loading && fleet.count === 0; running: visible }

        Column {
            objectName: "fleetFailed"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 520)
            visible: !fleet.loading && fleet.error.length > 0 && fleet.count === 0
            spacing: 10
            Icon { codePoint: Icons.alertCircle; size: 44; color: "#ed4245"; anchors.horizontalCenter: parent.horizontalCenter }
            Label { textFormat: Text.PlainText; text: qsTr("Failed to load fleet"); color: Theme.text; font.pixelSize: 16; anchors.horizontalCenter: parent.horizontalCenter }
            Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: fleet.error; color: Theme.muted }
            AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: fleet.reload() }
        }

        EmptyState {
            objectName: "fleetEmpty"
            anchors.fill: parent
            visible: !fleet.loading && fleet.error.length === 0 && fleet.count === 0
            codePoint: Icons.network
            title: qsTr("No nodes registered.")
        }

        ListView {
            id: list
            objectName: "fleetList"
            anchors { fill: parent; margins: 12 }
            visible: fleet.count > 0
            clip: true
            model: fleet.rows
            ScrollBar.vertical: ScrollBar {}
            section.property: "groupKey"
            section.delegate: Item {
                required property string section
                width: list.width
                height: 34
                Rectangle { visible: y > 0; width: parent.width; height: 1; color: "#262b36" }
                Label {
                    anchors { left: parent.left; bottom: parent.bottom; bottomMargin: 6; leftMargin: 4 }
                    textFormat: Text.PlainText
                    text: fleet.headingOf(parent.section)
                    color: "#72767d"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                }
            }
            delegate: ItemDelegate {
                id: row
                objectName: "nodeRow"
                required property string nodeId
                required property string statusLabel
                required property string statusColor
                required property string type
                required property string typeColor
                required property string host
                required property string cpu
                required property string ram
                required property string ping
                required property string errors
                required property string version
                width: list.width
                height: 60
                onClicked: fleet.openDetail(row.nodeId)
                background: Rectangle { color: row.hovered ? "#1f232b" : "transparent"; radius: 6 }
                contentItem: RowLayout {
                    spacing: 12
                    // Fixed columns, so the host names line up whatever the labels' widths.
                    Item { implicitWidth: 112; implicitHeight: 22; StatusPill { label: row.statusLabel; tint: row.statusColor } }
                    Column {
                        Layout.fillWidth: true
                        spacing: 4
                        Row {
                            width: parent.width
                            spacing: 8
                            TypeBadge { label: row.type; tint: row.typeColor }
                            Label { width: Math.max(0, parent.width - x); elide: Text.ElideRight; textFormat: Text.PlainText; text: row.host; color: Theme.text; font.weight: Font.DemiBold }
                        }
                        Row {
                            spacing: 14
                            MiniStat { label: qsTr("CPU"); value: row.cpu }
                            MiniStat { label: qsTr("RAM"); value: row.ram }
                            MiniStat { label: qsTr("Ping"); value: row.ping }
                        }
                    }
                    Item {
                        implicitWidth: 40
                        implicitHeight: 20
                    Rectangle {
                        objectName: "errorBadge"
                        anchors.right: parent.right
                        visible: row.errors.length > 0
                        width: errText.implicitWidth + 12; height: 20; radius: 10
                        color: Qt.rgba(0.929, 0.259, 0.271, 0.15)
                        Label { id: errText; anchors.centerIn: parent; textFormat: Text.PlainText; text: row.errors; color: "#ed4245"; font.pixelSize: 11; font.weight: Font.DemiBold }
                    }
                    }
                    Label { Layout.preferredWidth: 80; elide: Text.ElideRight; visible: row.version.length > 0; textFormat: Text.PlainText; text: row.version; color: "#72767d"; font.pixelSize: 11 }
                    Icon { codePoint: Icons.chevronRight; color: Theme.muted }
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: fleet.selectedId.length > 0
        sourceComponent: NodeDetail {
            node: fleet.selected
            onBack: fleet.closeDetail()
            onOpenLogs: if (tab.onOpenLogs) tab.onOpenLogs(fleet.selectedId)
        }
    }

    component MiniStat: Row {
        property string label
        property string value
        spacing: 4
        Label { textFormat: Text.PlainText; text: parent.label; color: "#72767d"; font.pixelSize: 12 }
        Label { textFormat: Text.PlainText; text: parent.value; color: "#b9bbbe"; font.pixelSize: 12 }
    }
}
