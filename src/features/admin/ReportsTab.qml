import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Admin

// The moderation queue: the reports users filed, filtered by status and category and paged by
// cursor; a tap opens the report beside the list (alone on a narrow window).
Item {
    id: tab
    objectName: "reportsTab"

    readonly property ReportsModel model: reports
    readonly property bool wide: width >= 720
    ReportsModel { id: reports; language: Qt.uiLanguage }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            id: listColumn
            visible: !reports.detailShown || tab.wide
            Layout.fillHeight: true
            Layout.fillWidth: !reports.detailShown
            Layout.preferredWidth: reports.detailShown ? 380 : -1
            Layout.maximumWidth: reports.detailShown ? 380 : Number.POSITIVE_INFINITY
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    Label { text: qsTr("Status"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                    AppDropdown {
                        objectName: "reportStatusFilter"
                        Layout.fillWidth: true
                        isExpanded: true
                        isDense: true
                        menuColor: "#171A21"
                        value: reports.statusFilter
                        items: reports.statusOptions
                        handler: function(v) { reports.statusFilter = v || "" }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    Label { text: qsTr("Category"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                    AppDropdown {
                        objectName: "reportCategoryFilter"
                        Layout.fillWidth: true
                        isExpanded: true
                        isDense: true
                        menuColor: "#171A21"
                        value: reports.categoryFilter
                        items: reports.categoryOptions
                        handler: function(v) { reports.categoryFilter = v || "" }
                    }
                }
                AppIconButton {
                    Layout.alignment: Qt.AlignBottom
                    codePoint: Icons.refreshCw
                    toolTip: qsTr("Refresh")
                    onClicked: reports.refresh()
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator { anchors.centerIn: parent; visible: reports.loading; running: visible }
                AdminFailure {
                    objectName: "reportsFailure"
                    anchors.centerIn: parent
                    visible: !reports.loading && reports.failed
                    title: qsTr("Failed to load reports")
                    onRetry: reports.refresh()
                }
                Column {
                    objectName: "reportsEmpty"
                    anchors.centerIn: parent
                    spacing: 8
                    visible: !reports.loading && !reports.failed && reports.reports.count === 0
                    Icon { codePoint: Icons.flag; size: 48; color: "#72767D"; anchors.horizontalCenter: parent.horizontalCenter }
                    Label { text: qsTr("No reports"); textFormat: Text.PlainText; color: Theme.muted; anchors.horizontalCenter: parent.horizontalCenter }
                }
                ListView {
                    id: list
                    objectName: "reportList"
                    anchors { fill: parent; leftMargin: 12; rightMargin: 12; bottomMargin: 12 }
                    visible: !reports.loading && reports.reports.count > 0
                    clip: true
                    spacing: 8
                    model: reports.reports
                    ScrollBar.vertical: ScrollBar {}
                    delegate: ReportListTile {
                        width: list.width
                        onTapped: reports.open(reportId)
                    }
                    footer: Item {
                        width: list.width
                        height: reports.hasMore ? 68 : 0
                        BusyIndicator { anchors.centerIn: parent; visible: reports.loadingMore; running: visible }
                        AppTextButton {
                            objectName: "reportsLoadMore"
                            anchors.centerIn: parent
                            visible: reports.hasMore && !reports.loadingMore
                            text: qsTr("Load More")
                            onClicked: reports.loadMore()
                        }
                    }
                }
            }
        }

        Rectangle {
            visible: reports.detailShown && tab.wide
            Layout.fillHeight: true
            width: 1
            color: "#0F1117"
        }

        Loader {
            objectName: "reportDetailHost"
            visible: reports.detailShown
            active: reports.detailShown
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: ReportDetail { model: reports }
        }
    }
}
