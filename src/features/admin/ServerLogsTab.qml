import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Admin

// The central log of the back-end processes: filters, cursor paging and one entry's detail.
Item {
    id: tab
    objectName: "serverLogsTab"
    property string nodeId

    readonly property ServerLogsModel model: logs
    ServerLogsModel {
        id: logs
        nodeId: tab.nodeId
        language: Qt.uiLanguage
    }

    readonly property bool detailOpen: logs.detail.message !== undefined

    ColumnLayout {
        anchors.fill: parent
        visible: !tab.detailOpen
        spacing: 0

        Flow {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 12
            Row {
                spacing: 6
                Label { textFormat: Text.PlainText; text: qsTr("Level"); color: Theme.muted; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                AppDropdown {
                    objectName: "levelBox"
                    isDense: true
                    value: logs.level
                    items: [{ value: "", text: qsTr("All") }, { value: "error", text: qsTr("Error") },
                            { value: "warn", text: qsTr("Warning") }, { value: "event", text: qsTr("Event") }]
                    handler: function(v) { logs.level = v }
                }
            }
            Row {
                spacing: 6
                Label { textFormat: Text.PlainText; text: qsTr("Service"); color: Theme.muted; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                AppDropdown {
                    objectName: "serviceBox"
                    isDense: true
                    value: logs.service
                    items: [{ value: "", text: qsTr("All") }, { value: "qor", text: "QOR" }, { value: "cs", text: "CS" },
                            { value: "media", text: "Media" }]
                    handler: function(v) { logs.service = v }
                }
            }
            AppTextField {
                objectName: "logSearch"
                width: 220
                placeholderText: qsTr("Search")
                onTextChanged: logs.search = text
                onAccepted: logs.reload()
            }
            AppIconButton {
                objectName: "logsRefresh"
                codePoint: Icons.refreshCw
                toolTip: qsTr("Refresh")
                enabled: !logs.loading
                onClicked: logs.reload()
            }
            Rectangle {
                objectName: "nodeChip"
                visible: logs.serverFilter.length > 0
                width: chipRow.implicitWidth + 16
                height: 30
                radius: 15
                color: Qt.rgba(0.486, 0.302, 1, 0.18)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 4
                    Label { textFormat: Text.PlainText; text: qsTr("Node: %1").arg(logs.serverFilter); color: "#7c4dff"; anchors.verticalCenter: parent.verticalCenter }
                    AppIconButton { objectName: "clearNode"; codePoint: Icons.x; iconSize: 12; iconColor: "#7c4dff"; toolTip: qsTr("Clear"); onClicked: logs.clearServerFilter() }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: "#262b36" }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator { anchors.centerIn: parent; visible: logs.loading; running: visible }

            Column {
                objectName: "logsFailed"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 520)
                visible: !logs.loading && logs.error.length > 0
                spacing: 10
                Icon { codePoint: Icons.alertCircle; size: 44; color: "#ed4245"; anchors.horizontalCenter: parent.horizontalCenter }
                Label { textFormat: Text.PlainText; text: qsTr("Failed to load logs"); color: Theme.text; font.pixelSize: 16; anchors.horizontalCenter: parent.horizontalCenter }
                Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: logs.error; color: Theme.muted }
                AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: logs.reload() }
            }

            EmptyState {
                objectName: "logsEmpty"
                anchors.fill: parent
                visible: !logs.loading && logs.error.length === 0 && logs.entries.count === 0
                codePoint: Icons.scrollText
                title: qsTr("No log entries match these filters.")
            }

            ListView {
                id: list
                objectName: "logsList"
                anchors.fill: parent
                visible: !logs.loading && logs.error.length === 0 && logs.entries.count > 0
                clip: true
                model: logs.entries
                reuseItems: true
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: row
                    objectName: "logRow"
                    required property string entryId
                    required property string level
                    required property string levelColor
                    required property string time
                    required property string service
                    required property string target
                    required property string message
                    width: list.width
                    height: 58
                    onClicked: logs.open(row.entryId)
                    background: Rectangle { color: row.hovered ? "#1f232b" : "transparent"
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#262b36" } }
                    contentItem: RowLayout {
                        spacing: 10
                        Item { implicitWidth: 60; implicitHeight: 20; LevelBadge { level: row.level; tint: row.levelColor } }
                        Column {
                            Layout.fillWidth: true
                            spacing: 2
                            Row {
                                width: parent.width
                                spacing: 8
                                Label { textFormat: Text.PlainText; text: row.time; color: "#72767d"; font.pixelSize: 12 }
                                Label { textFormat: Text.PlainText; text: row.service; color: "#b9bbbe"; font.pixelSize: 12; font.weight: Font.DemiBold }
                                Label { width: Math.max(0, parent.width - x); elide: Text.ElideRight; textFormat: Text.PlainText; text: row.target; color: "#72767d"; font.pixelSize: 12 }
                            }
                            Label { width: parent.width; maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight; textFormat: Text.PlainText; text: row.message; color: "#dcddde" }
                        }
                        Icon { codePoint: Icons.chevronRight; color: Theme.muted }
                    }
                }
                footer: Item {
                    width: list.width
                    height: logs.hasMore ? 48 : 0
                    visible: logs.hasMore
                    Label {
                        objectName: "loadMore"
                        anchors.centerIn: parent
                        visible: !logs.loadingMore
                        textFormat: Text.PlainText
                        text: qsTr("Load more")
                        color: "#7c4dff"
                        TapHandler { onTapped: logs.loadMore() }
                    }
                    BusyIndicator { anchors.centerIn: parent; visible: logs.loadingMore; running: visible; implicitWidth: 28; implicitHeight: 28 }
                }
            }
        }
    }

    ColumnLayout {
        objectName: "logDetail"
        anchors.fill: parent
        visible: tab.detailOpen
        spacing: 0
        RowLayout {
            Layout.margins: 8
            AppIconButton { objectName: "logBack"; codePoint: Icons.arrowLeft; toolTip: qsTr("Back"); onClicked: logs.closeDetail() }
            Label { textFormat: Text.PlainText; text: qsTr("Log entry"); color: Theme.text; font.pixelSize: 16; font.weight: Font.DemiBold }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: "#262b36" }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: logDetailColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ColumnLayout {
                id: logDetailColumn
                width: parent.width
                spacing: 12
                Rectangle {
                    Layout.fillWidth: true
                    Layout.margins: 12
                    implicitHeight: head.implicitHeight + 24
                    radius: 8
                    color: "#171a21"
                    ColumnLayout {
                        id: head
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                        spacing: 8
                        Row {
                            spacing: 8
                            LevelBadge { level: logs.detail.level || ""; tint: logs.detail.levelColor || "#b9bbbe" }
                            Label { textFormat: Text.PlainText; text: logs.detail.service || ""; color: "#b9bbbe"; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
                        }
                        TextEdit { Layout.fillWidth: true; readOnly: true; selectByMouse: true; wrapMode: TextEdit.Wrap; textFormat: TextEdit.PlainText; text: logs.detail.message || ""; color: Theme.text; font.pixelSize: 14 }
                        Repeater {
                            model: logs.detail.meta || []
                            RowLayout {
                                required property var modelData
                                Layout.fillWidth: true
                                Label { Layout.preferredWidth: 96; textFormat: Text.PlainText; text: modelData.label; color: Theme.muted; font.pixelSize: 12 }
                                TextEdit { Layout.fillWidth: true; readOnly: true; selectByMouse: true; wrapMode: TextEdit.WrapAnywhere; textFormat: TextEdit.PlainText; text: modelData.value; color: Theme.text; font.pixelSize: 12 }
                            }
                        }
                    }
                }
                Label { Layout.leftMargin: 12; textFormat: Text.PlainText; text: qsTr("Fields"); color: Theme.text; font.weight: Font.DemiBold }
                Label {
                    Layout.leftMargin: 12
                    visible: (logs.detail.fields || "").length === 0
                    textFormat: Text.PlainText
                    text: qsTr("No structured fields.")
                    color: Theme.muted
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.bottomMargin: 12
                    visible: (logs.detail.fields || "").length > 0
                    implicitHeight: Math.min(320, fieldsText.implicitHeight + 20)
                    radius: 6
                    color: "#0f1117"
                    Flickable {
                        anchors { fill: parent; margins: 10 }
                        clip: true
                        contentHeight: fieldsText.implicitHeight
                        contentWidth: width
                        ScrollBar.vertical: ScrollBar {}
                        TextEdit {
                            id: fieldsText
                            objectName: "logFields"
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAnywhere
                            textFormat: TextEdit.PlainText
                            text: logs.detail.fields || ""
                            color: "#dcddde"
                            font.family: "monospace"
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
    }

    component LevelBadge: Rectangle {
        id: badge
        property string level
        property color tint
        width: badgeText.implicitWidth + 12
        height: 20
        radius: 4
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
        Label { id: badgeText; anchors.centerIn: parent; textFormat: Text.PlainText; text: badge.level; color: badge.tint; font.pixelSize: 11; font.weight: Font.DemiBold }
    }
}
