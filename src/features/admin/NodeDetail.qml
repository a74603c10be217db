import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Admin

// One node: overview, metric history over a chosen window, self-test and datastore health.
Item {
    id: view
    objectName: "nodeDetail"
    // The node's figures from the fleet list; they follow its reloads.
    property var node: ({})
    signal back()
    signal openLogs()

    readonly property NodeDetailModel model: detail
    NodeDetailModel {
        id: detail
        nodeId: view.node.nodeId || ""
        onConfigReady: function(entries) { Ui.showAppDialog(configDialog, { entries: entries }) }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 10
            spacing: 10
            AppIconButton { objectName: "nodeBack"; codePoint: Icons.arrowLeft; toolTip: qsTr("Back"); onClicked: view.back() }
            TypeBadge { label: view.node.typeLabel || ""; tint: view.node.typeColor || "#00b0f4" }
            Label { Layout.fillWidth: true; elide: Text.ElideRight; textFormat: Text.PlainText; text: view.node.host || ""; color: Theme.text; font.pixelSize: 18; font.bold: true }
            StatusPill { label: view.node.statusLabel || ""; tint: view.node.statusColor || "#ed4245" }
            AppIconButton { objectName: "nodeConfig"; visible: view.node.type === "qor"; codePoint: Icons.settings; toolTip: qsTr("Config"); onClicked: detail.showConfig() }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: "#262b36" }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: detailColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: detailColumn
                width: parent.width
                spacing: 14

                Item { implicitHeight: 2 }

                Section {
                    title: qsTr("Overview")
                    InfoRow { label: qsTr("Version"); value: view.node.version || "—" }
                    InfoRow { label: qsTr("Uptime"); value: view.node.uptime || "—" }
                    InfoRow { label: qsTr("Connected users"); value: view.node.users || "—" }
                    InfoRow { label: qsTr("Last heartbeat"); value: view.node.heartbeat || "—" }
                    Button {
                        id: logsLink
                        objectName: "viewLogs"
                        flat: true
                        readonly property bool hot: (view.node.errors || 0) > 0
                        onClicked: view.openLogs()
                        contentItem: Row {
                            spacing: 6
                            Icon { codePoint: logsLink.hot ? Icons.triangleAlert : Icons.scrollText; size: 16; color: logsLink.hot ? "#ed4245" : Theme.muted; anchors.verticalCenter: parent.verticalCenter }
                            Label { textFormat: Text.PlainText; text: qsTr("Errors (24h): %1 — view logs").arg(view.node.errors || 0); color: logsLink.hot ? "#ed4245" : Theme.muted; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                }

                Section {
                    title: qsTr("Metric history")
                    trailing: Row {
                        spacing: 6
                        Repeater {
                            model: ["1h", "24h", "7d"]
                            Rectangle {
                                required property string modelData
                                objectName: "window_" + modelData
                                readonly property bool chosen: detail.window === modelData
                                width: chipText.implicitWidth + 18; height: 26; radius: 13
                                color: chosen ? Qt.rgba(0.486, 0.302, 1, 0.2) : "transparent"
                                border.color: chosen ? "transparent" : "#3a3f4b"
                                Label { id: chipText; anchors.centerIn: parent; textFormat: Text.PlainText; text: parent.modelData; color: parent.chosen ? "#7c4dff" : Theme.text; font.pixelSize: 12 }
                                TapHandler { onTapped: detail.window = parent.modelData }
                            }
                        }
                    }
                    BusyIndicator { visible: detail.metricsLoading && !detail.hasPoints; running: visible; Layout.alignment: Qt.AlignHCenter }
                    Label { visible: !detail.metricsLoading && !detail.hasPoints; textFormat: Text.PlainText; text: qsTr("No history for this window."); color: Theme.muted; font.pixelSize: 12 }
                    Repeater {
                        model: detail.hasPoints ? [
                            { m: "cpu", label: qsTr("CPU"), color: "#ed4245" }, { m: "ram", label: qsTr("RAM"), color: "#ffb74d" },
                            { m: "disk", label: qsTr("Disk"), color: "#00b0f4" }, { m: "ping", label: qsTr("Ping"), color: "#00e676" }
                        ] : []
                        ColumnLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                Layout.fillWidth: true
                                Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: modelData.label; color: "#b9bbbe"; font.pixelSize: 12 }
                                Label { textFormat: Text.PlainText; text: chart.empty ? "—" : detail.lastText(modelData.m); color: modelData.color; font.pixelSize: 12; font.weight: Font.DemiBold }
                            }
                            Item {
                                Layout.fillWidth: true
                                implicitHeight: 90
                                MetricChart { id: chart; anchors.fill: parent; source: detail; metric: modelData.m; color: modelData.color }
                                Label { anchors.centerIn: parent; visible: chart.empty; textFormat: Text.PlainText; text: "—"; color: Theme.muted }
                            }
                        }
                    }
                }

                Section {
                    title: qsTr("Self-test")
                    trailing: AppIconButton { objectName: "runSelfTest"; codePoint: Icons.refreshCw; toolTip: qsTr("Run self-test"); enabled: !detail.selfTestLoading; onClicked: detail.loadSelfTest() }
                    BusyIndicator { visible: detail.selfTestLoading && !detail.hasSelfTest; running: visible; Layout.alignment: Qt.AlignHCenter }
                    Label { visible: detail.selfTestError.length > 0; Layout.fillWidth: true; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: detail.selfTestError; color: "#ed4245"; font.pixelSize: 12 }
                    Label { visible: !detail.selfTestLoading && detail.selfTestError.length === 0 && !detail.hasSelfTest; textFormat: Text.PlainText; text: qsTr("No self-test results."); color: Theme.muted; font.pixelSize: 12 }
                    Repeater {
                        model: detail.selfTestError.length === 0 ? detail.results : []
                        RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 10
                            Icon { codePoint: modelData.passed ? Icons.circleCheckBig : Icons.alertCircle; color: modelData.passed ? "#00e676" : "#ed4245" }
                            Column {
                                Layout.fillWidth: true
                                Label { textFormat: Text.PlainText; text: modelData.name; color: Theme.text }
                                Label { visible: modelData.error.length > 0; width: parent.width; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: modelData.error; color: "#ed4245"; font.pixelSize: 11 }
                            }
                            Label { textFormat: Text.PlainText; text: modelData.duration; color: Theme.muted; font.pixelSize: 11 }
                        }
                    }
                }

                Section {
                    title: qsTr("Datastore health")
                    Repeater {
                        model: detail.datastore
                        ColumnLayout {
                            id: dl
                            required property var modelData
                            readonly property string kind: modelData.kind
                            objectName: "datastore_" + kind
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                visible: dl.kind === "heading" || dl.kind === "subheading"
                                topPadding: dl.kind === "heading" ? 6 : 2
                                textFormat: Text.PlainText; text: dl.modelData.label; color: Theme.text
                                font.weight: Font.DemiBold; font.pixelSize: dl.kind === "heading" ? 13 : 12
                            }
                            Row {
                                visible: dl.kind === "note"
                                spacing: 6
                                Icon { codePoint: Icons.info; size: 16; color: Theme.muted }
                                Label { textFormat: Text.PlainText; text: dl.modelData.label; color: Theme.muted; font.pixelSize: 12 }
                            }
                            Row {
                                visible: dl.kind === "metric"
                                Label { width: 160; textFormat: Text.PlainText; text: dl.modelData.label; color: Theme.muted; font.pixelSize: 12 }
                                Label { textFormat: Text.PlainText; text: dl.modelData.value; color: dl.modelData.warn ? "#ffb74d" : "#dcddde"; font.pixelSize: 12 }
                            }
                            Label {
                                visible: dl.kind === "query"
                                Layout.fillWidth: true
                                maximumLineCount: 2; wrapMode: Text.WrapAnywhere; elide: Text.ElideRight
                                textFormat: Text.PlainText; text: dl.modelData.label; color: "#b9bbbe"; font.family: "monospace"; font.pixelSize: 11
                            }
                            RowLayout {
                                visible: dl.kind === "bar"
                                Layout.fillWidth: true
                                Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: dl.modelData.label; color: Theme.muted; font.pixelSize: 12 }
                                Label { textFormat: Text.PlainText; text: dl.modelData.value; color: "#dcddde"; font.pixelSize: 12 }
                            }
                            Rectangle {
                                visible: dl.kind === "bar"
                                Layout.fillWidth: true
                                height: 6; radius: 3; color: "#2b2f38"
                                Rectangle { width: parent.width * (dl.modelData.ratio || 0); height: 6; radius: 3; color: dl.modelData.color || "#00e676" }
                            }
                        }
                    }
                }

                Item { implicitHeight: 8 }
            }
        }
    }

    Component {
        id: configDialog
        AppDialog {
            id: cd
            objectName: "configDialog"
            property var entries: []
            title: qsTr("Configuration (redacted)")
            implicitWidth: 520
            ListView {
                width: 472
                height: Math.min(420, contentHeight)
                clip: true
                model: cd.entries
                ScrollBar.vertical: ScrollBar {}
                delegate: Row {
                    required property var modelData
                    width: ListView.view.width
                    Label { width: 180; elide: Text.ElideRight; textFormat: Text.PlainText; text: modelData.key; color: Theme.muted; font.pixelSize: 12 }
                    TextEdit { width: parent.width - 180; readOnly: true; selectByMouse: true; wrapMode: TextEdit.WrapAnywhere; textFormat: TextEdit.PlainText; text: modelData.value; color: Theme.text; font.pixelSize: 12 }
                }
            }
            actions: [ AppButton { text: qsTr("Close"); onClicked: ViewRoute.close(null) } ]
        }
    }

    component InfoRow: RowLayout {
        property string label
        property string value
        Layout.fillWidth: true
        Label { Layout.preferredWidth: 160; textFormat: Text.PlainText; text: parent.label; color: Theme.muted }
        TextEdit { Layout.fillWidth: true; readOnly: true; selectByMouse: true; textFormat: TextEdit.PlainText; text: parent.value; color: Theme.text; font.pixelSize: 14 }
    }

    component Section: Rectangle {
        id: section
        property string title
        property alias trailing: trailingSlot.data
        default property alias content: inner.data
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        implicitHeight: col.implicitHeight + 24
        radius: 10
        color: Theme.surface
        border.color: "#262b36"
        ColumnLayout {
            id: col
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: section.title; color: "#7c4dff"; font.bold: true }
                Item { id: trailingSlot; implicitWidth: childrenRect.width; implicitHeight: childrenRect.height }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: "#262b36" }
            ColumnLayout { id: inner; Layout.fillWidth: true; spacing: 6 }
        }
    }
}
