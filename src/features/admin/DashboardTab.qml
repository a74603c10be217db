import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Admin

// The console's first panel: five headline figures, the service status strip and the storage bar.
Item {
    id: tab
    objectName: "dashboardTab"

    readonly property DashboardModel model: dashboard
    DashboardModel { id: dashboard }

    readonly property var cards: [
        { label: qsTr("Total Users"), value: dashboard.userCount, icon: Icons.users, accent: "#7c4dff" },
        { label: qsTr("Total Servers"), value: dashboard.serverCount, icon: Icons.server, accent: "#00b0f4" },
        { label: qsTr("Active Users (24h)"), value: dashboard.activeUsers, icon: Icons.activity, accent: "#00e676" },
        { label: qsTr("Messages (24h)"), value: dashboard.messages, icon: Icons.messageCircle, accent: "#ffb74d" },
        { label: qsTr("Total Storage"), value: dashboard.storageText, icon: Icons.hardDrive, accent: "#ed4245" }
    ]

    BusyIndicator {
        objectName: "dashboardSpinner"
        anchors.centerIn: parent
        visible: dashboard.loading
        running: visible
    }

    EmptyState {
        objectName: "dashboardError"
        anchors.fill: parent
        visible: !dashboard.loading && !dashboard.hasMetrics && dashboard.error.length > 0
        codePoint: Icons.alertCircle
        title: qsTr("Failed to load metrics")
        subtitle: dashboard.error
        AppButton {
            objectName: "dashboardRetry"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height / 2 - 120 }
            text: qsTr("Retry")
            onClicked: dashboard.reload()
        }
    }

    EmptyState {
        objectName: "dashboardEmpty"
        anchors.fill: parent
        visible: !dashboard.loading && !dashboard.hasMetrics && dashboard.error.length === 0
        codePoint: Icons.layoutDashboard
        title: qsTr("No metrics available")
        AppButton {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: parent.height / 2 - 100 }
            text: qsTr("Refresh")
            onClicked: dashboard.reload()
        }
    }

    Flickable {
        id: scroller
        objectName: "dashboardList"
        anchors.fill: parent
        visible: dashboard.hasMetrics
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        // Pulling down past the top reloads the figures (not the strip).
        onDragEnded: if (contentY < -64) dashboard.reload()
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 24

            Grid {
                id: grid
                objectName: "metricGrid"
                width: parent.width
                columns: (tab.Window.window ? tab.Window.window.width : tab.width) >= 1200 ? 5 : 3
                spacing: 12
                readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
                Repeater {
                    model: tab.cards
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "metricCard"
                        width: grid.cellWidth
                        height: width / 1.5
                        radius: Theme.brMd
                        color: "#262b36"
                        Column {
                            anchors { fill: parent; margins: 16 }
                            spacing: 8
                            RowLayout {
                                width: parent.width
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: modelData.label
                                    color: Theme.muted
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                }
                                Icon { codePoint: modelData.icon; size: 18; color: modelData.accent }
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "metricValue"
                                width: parent.width
                                text: modelData.value
                                color: Theme.text
                                font.pixelSize: 28
                                font.weight: Font.Bold
                                // Long sizes shrink to fit a narrow card instead of being cut.
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 14
                            }
                        }
                    }
                }
            }

            ServiceStatusStrip { width: parent.width }

            Column {
                objectName: "storageOverview"
                width: parent.width
                spacing: 10
                Label { textFormat: Text.PlainText; text: qsTr("Storage Overview"); color: Theme.text; font.pixelSize: 16; font.weight: Font.DemiBold }
                Row {
                    spacing: 8
                    Icon { codePoint: Icons.database; size: 18; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
                    Label { textFormat: Text.PlainText; text: dashboard.storageText + qsTr(" used"); color: Theme.text; anchors.verticalCenter: parent.verticalCenter }
                }
                ProgressBar {
                    objectName: "storageBar"
                    width: parent.width
                    from: 0
                    to: 1
                    value: dashboard.storageFraction
                }
            }
        }
    }
}
