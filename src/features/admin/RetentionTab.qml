import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Users
import CorvidHall.Admin

// The retention registry: deleted content kept until its hold ends, filtered and paged; an
// entry's content opens in the inspectors, and a purge removes it for good under the hold rules.
Item {
    id: tab
    objectName: "retentionTab"

    readonly property RetentionModel model: retention
    RetentionModel { id: retention; language: Qt.uiLanguage }

    function inspect(row) {
        if (row.inspectKind === "server")
            AdminOpeners.openServerBrowser(row.inspectServerId)
        else if (row.inspectKind === "dm")
            AdminOpeners.openDmHistory(row.inspectChannelId, row.inspectAnchorId)
        else if (row.inspectKind === "channel")
            AdminOpeners.openChannelHistory(row.inspectServerId, row.inspectChannelId, row.inspectAnchorId)
    }
    function confirmPurge(entryId, entityLabel) {
        const rule = retention.purgeRule(entryId)
        Ui.showAppDialog(purgeDialog, { entryId: entryId, showOverride: rule.showOverride === true,
                                        showLegal: rule.showLegalCleared === true }).then(function(choice) {
            if (choice && choice.entryId === entryId)
                retention.purge(entryId, choice.legalCleared, choice.override)
        })
    }
    function openMenu(row, item, position) {
        const items = []
        if (row.inspectKind.length > 0)
            items.push({ text: qsTr("Inspect"), value: "inspect" })
        if (!row.purged)
            items.push({ text: qsTr("Purge"), value: "purge", color: "#ED4245" })
        if (items.length === 0)
            return
        Ui.showAppMenu(item, items, { globalPosition: position }).then(function(value) {
            if (value === "inspect")
                tab.inspect(row)
            else if (value === "purge")
                tab.confirmPurge(row.entryId, row.entityLabel)
        })
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "unreachableBanner"
            visible: retention.unreachableText.length > 0
            Layout.fillWidth: true
            implicitHeight: 36
            color: Qt.rgba(1, 0.718, 0.302, 0.15)
            Row {
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 8
                Icon { codePoint: Icons.triangleAlert; size: 16; color: "#FFB74D" }
                Label { text: retention.unreachableText; textFormat: Text.PlainText; color: "#FFB74D" }
            }
        }

        // ---- filters
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label { text: qsTr("Entity type"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                    AppDropdown {
                        objectName: "entityTypeFilter"
                        Layout.fillWidth: true
                        isExpanded: true
                        isDense: true
                        value: retention.entityTypeFilter
                        items: retention.entityTypeOptions
                        handler: function(v) { retention.entityTypeFilter = v || "" }
                    }
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label { text: qsTr("Hold status"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                    AppDropdown {
                        objectName: "holdStatusFilter"
                        Layout.fillWidth: true
                        isExpanded: true
                        isDense: true
                        value: retention.holdStatusFilter
                        items: retention.holdStatusOptions
                        handler: function(v) { retention.holdStatusFilter = v || "" }
                    }
                }
                AppIconButton {
                    Layout.alignment: Qt.AlignBottom
                    codePoint: Icons.refreshCw
                    toolTip: qsTr("Refresh")
                    onClicked: retention.refresh()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                AppTextField {
                    id: authorField
                    objectName: "authorFilter"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Author (handle or UUID)")
                    Component.onCompleted: text = retention.authorFilter
                    onAccepted: retention.authorFilter = text
                }
                AppIconButton {
                    codePoint: Icons.search
                    toolTip: qsTr("Search")
                    onClicked: retention.authorFilter = authorField.text
                }
                CheckBox {
                    objectName: "includePurged"
                    text: qsTr("Include purged")
                    checked: retention.includePurged
                    onToggled: retention.includePurged = checked
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator { anchors.centerIn: parent; visible: retention.loading; running: visible }
            AdminFailure {
                anchors.centerIn: parent
                visible: !retention.loading && retention.error.length > 0 && retention.entries.count === 0
                text: retention.error
                onRetry: retention.refresh()
            }
            Column {
                anchors.centerIn: parent
                spacing: 8
                visible: !retention.loading && retention.error.length === 0 && retention.entries.count === 0
                Icon { codePoint: Icons.archive; size: 48; color: "#72767D"; anchors.horizontalCenter: parent.horizontalCenter }
                Label { text: qsTr("No retention-registry entries"); textFormat: Text.PlainText; color: Theme.muted }
            }
            ListView {
                id: list
                objectName: "retentionList"
                anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
                visible: !retention.loading && retention.entries.count > 0
                clip: true
                spacing: 8
                model: retention.entries
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    id: row
                    objectName: "retentionRow"
                    required property var model
                    required property string entryId
                    required property string entityLabel
                    required property string statusLabel
                    required property string statusColor
                    required property string inspectKind
                    required property bool purged
                    required property string serverLine
                    required property string clusterLine
                    required property string serverId
                    required property string deletedById
                    required property string deletedByHandle
                    required property string authorId
                    required property string authorHandle
                    required property string reasonLine
                    required property string holdLine
                    width: list.width
                    implicitHeight: rowColumn.implicitHeight + 20
                    radius: 6
                    color: "#171A21"
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: function(point) { tab.openMenu(row.model, row, point.globalPosition) }
                    }
                    ColumnLayout {
                        id: rowColumn
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
                        spacing: 4
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Label { Layout.fillWidth: true; text: row.entityLabel; textFormat: Text.PlainText; font.bold: true; color: Theme.text }
                            AdminBadge { objectName: "holdBadge"; text: row.statusLabel; tint: row.statusColor }
                            AppIconButton {
                                objectName: "inspectEntry"
                                visible: row.inspectKind.length > 0
                                codePoint: Icons.eye
                                toolTip: qsTr("Inspect")
                                onClicked: tab.inspect(row.model)
                            }
                            AppIconButton {
                                objectName: "purgeEntry"
                                visible: !row.purged
                                codePoint: Icons.trash2
                                iconColor: "#ED4245"
                                toolTip: qsTr("Purge")
                                onClicked: tab.confirmPurge(row.entryId, row.entityLabel)
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Icon { codePoint: Icons.server; size: 14; color: Theme.muted }
                            Label { Layout.fillWidth: true; text: row.serverLine; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12; elide: Text.ElideRight }
                            Label { text: row.clusterLine; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 6
                            Label { text: qsTr("Deleted by"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                            UserRef { userId: row.deletedById; serverId: row.serverId.length > 0 ? row.serverId : null; name: row.deletedByHandle.length > 0 ? row.deletedByHandle : null; avatarSize: 18 }
                            Label { visible: row.authorId.length > 0; text: qsTr("· author"); textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                            UserRef { visible: row.authorId.length > 0; userId: row.authorId; serverId: row.serverId.length > 0 ? row.serverId : null; name: row.authorHandle.length > 0 ? row.authorHandle : null; avatarSize: 18 }
                        }
                        Label { text: row.reasonLine; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                        Label { text: row.holdLine; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                    }
                }
                footer: Item {
                    width: list.width
                    height: retention.hasMore ? 64 : 8
                    BusyIndicator { anchors.centerIn: parent; visible: retention.hasMore && retention.loadingMore; running: visible }
                    AppTextButton {
                        objectName: "retentionLoadMore"
                        anchors.centerIn: parent
                        visible: retention.hasMore && !retention.loadingMore
                        text: qsTr("Load More")
                        onClicked: retention.loadMore()
                    }
                }
            }
        }
    }

    // A checkbox whose text wraps instead of being cut.
    component WrappedCheck: RowLayout {
        property alias checked: box.checked
        property string text
        property color textColor: Theme.text
        spacing: 4
        CheckBox { id: box; Layout.alignment: Qt.AlignTop }
        Label {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: parent.text
            textFormat: Text.PlainText
            color: parent.textColor
            wrapMode: Text.Wrap
            TapHandler { onTapped: box.toggle() }
        }
    }

    Component {
        id: purgeDialog
        AppDialog {
            id: dialog
            objectName: "purgeDialog"
            property string entryId
            property bool showOverride
            property bool showLegal
            title: qsTr("Purge entry")
            Column {
                width: 460
                spacing: 10
                Label {
                    width: parent.width
                    text: qsTr("This permanently deletes the underlying content and object storage — the sanctioned hard-delete. This cannot be undone.")
                    textFormat: Text.PlainText
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
                WrappedCheck {
                    id: overrideBox
                    objectName: "overrideBox"
                    width: parent.width
                    visible: dialog.showOverride
                    text: qsTr("Override — purge immediately, hold not yet expired")
                }
                WrappedCheck {
                    id: legalBox
                    objectName: "legalClearedBox"
                    width: parent.width
                    visible: dialog.showLegal
                    textColor: "#ED4245"
                    text: qsTr("Legally cleared — this entry is under a legal/CSAM preservation hold")
                }
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(null) },
                AppButton {
                    objectName: "dialogConfirm"
                    color: "#ED4245"
                    textColor: "#FFFFFF"
                    text: qsTr("Purge permanently")
                    enabled: retention.purgeAllowed(dialog.entryId, dialog.showOverride && overrideBox.checked,
                                                    dialog.showLegal && legalBox.checked)
                    onClicked: ViewRoute.close({ entryId: dialog.entryId,
                                                 override: dialog.showOverride && overrideBox.checked,
                                                 legalCleared: dialog.showLegal && legalBox.checked })
                }
            ]
        }
    }
}
