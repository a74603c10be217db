import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Admin

// The error groups the desktop clients reported, with sort and filters; a group's detail with its
// sample stack and recent events; resolving a group with notes, or reopening it.
Item {
    id: tab
    objectName: "clientErrorsTab"

    readonly property ClientErrorsModel model: errors
    ClientErrorsModel { id: errors; language: Qt.uiLanguage }

    function confirmResolve() {
        Ui.showAppDialog(resolveDialog, {}).then(function(answer) {
            if (answer !== undefined && answer !== null && answer !== false)
                errors.resolve(answer.notes)
        })
    }
    function confirmUnresolve() {
        Ui.showAppDialog(unresolveDialog, {}).then(function(yes) {
            if (yes === true)
                errors.unresolve()
        })
    }
    function userName(id) { return "User " + id.substring(0, 6) }

    // ---- the list
    ColumnLayout {
        anchors.fill: parent
        visible: errors.selected.length === 0
        spacing: 0

        Flow {
            objectName: "clientErrorsFilters"
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 12
            Row {
                spacing: 6
                Label { textFormat: Text.PlainText; text: qsTr("Sort"); color: Theme.muted; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                AppDropdown {
                    objectName: "sortBox"
                    value: errors.sort
                    items: [{ value: "last_seen", text: qsTr("Last seen") }, { value: "count", text: qsTr("Count") }]
                    handler: function(v) { errors.sort = v }
                }
            }
            Row {
                spacing: 6
                Label { textFormat: Text.PlainText; text: qsTr("Status"); color: Theme.muted; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                AppDropdown {
                    objectName: "statusBox"
                    value: errors.status
                    items: [{ value: "all", text: qsTr("All") }, { value: "unresolved", text: qsTr("Unresolved") },
                            { value: "resolved", text: qsTr("Resolved") }]
                    handler: function(v) { errors.status = v }
                }
            }
            AppTextField {
                objectName: "buildField"
                width: 140
                placeholderText: qsTr("Build")
                onTextChanged: errors.build = text
                onAccepted: errors.reload()
            }
            AppTextField {
                objectName: "platformField"
                width: 140
                placeholderText: qsTr("Platform")
                onTextChanged: errors.platform = text
                onAccepted: errors.reload()
            }
            AppIconButton {
                codePoint: Icons.refreshCw
                toolTip: qsTr("Refresh")
                enabled: !errors.loading
                onClicked: errors.reload()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.dividerColor }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator { anchors.centerIn: parent; visible: errors.loading; running: visible }
            ErrorView {
                objectName: "clientErrorsError"
                visible: !errors.loading && errors.error.length > 0
                text: errors.error
                onRetry: errors.reload()
            }
            EmptyState {
                objectName: "clientErrorsEmpty"
                anchors.fill: parent
                visible: !errors.loading && errors.error.length === 0 && errors.groups.count === 0
                codePoint: Icons.bug
                title: qsTr("No client errors reported.")
            }
            ListView {
                id: groupList
                objectName: "clientErrorGroups"
                anchors.fill: parent
                visible: !errors.loading && errors.error.length === 0 && errors.groups.count > 0
                clip: true
                model: errors.groups
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: row
                    objectName: "clientErrorRow"
                    required property int index
                    required property string fingerprint
                    required property string message
                    required property string lastUserId
                    required property int count
                    required property int users
                    required property string platformBuild
                    required property bool resolved
                    required property string lastSeen
                    width: groupList.width
                    height: rowColumn.implicitHeight + 20
                    onClicked: errors.open(fingerprint)
                    background: Rectangle {
                        color: row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                        Rectangle { visible: row.index > 0; width: parent.width; height: 1; color: Theme.dividerColor }
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        Column {
                            id: rowColumn
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                width: parent.width
                                text: row.message.length > 0 ? row.message : qsTr("(no message)")
                                textFormat: Text.PlainText
                                color: Theme.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Label {
                                visible: row.lastUserId.length > 0
                                text: tab.userName(row.lastUserId)
                                textFormat: Text.PlainText
                                color: Theme.primary
                                font.pixelSize: 12
                            }
                            Label {
                                width: parent.width
                                text: qsTr("%1 events").arg(row.count) + " · " + qsTr("%1 users").arg(row.users)
                                      + (row.platformBuild.length > 0 ? " · " + row.platformBuild : "")
                                textFormat: Text.PlainText
                                color: Theme.muted
                                font.pixelSize: 12
                                elide: Text.ElideRight
                            }
                        }
                        Column {
                            spacing: 4
                            ResolvedBadge { visible: row.resolved; anchors.right: parent.right }
                            Label { textFormat: Text.PlainText; text: row.lastSeen; color: Theme.muted; font.pixelSize: 12; anchors.right: parent.right }
                        }
                        Icon { codePoint: Icons.chevronRight; size: 16; color: Theme.muted }
                    }
                }
            }
        }
    }

    // ---- the detail
    ColumnLayout {
        objectName: "clientErrorDetail"
        anchors.fill: parent
        visible: errors.selected.length > 0
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 8
            AppIconButton { objectName: "detailBack"; codePoint: Icons.arrowLeft; toolTip: qsTr("Back"); onClicked: errors.closeDetail() }
            Label { textFormat: Text.PlainText; text: qsTr("Client Errors"); color: Theme.text; font.pixelSize: 16; font.weight: Font.DemiBold }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.dividerColor }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator { anchors.centerIn: parent; visible: errors.detailLoading; running: visible }
            ErrorView {
                visible: !errors.detailLoading && errors.detailError.length > 0
                text: errors.detailError
                onRetry: errors.open(errors.selected)
            }
            Flickable {
                id: detailScroll
                anchors.fill: parent
                visible: !errors.detailLoading && errors.detailError.length === 0 && errors.detail.fingerprint !== undefined
                contentHeight: detailColumn.implicitHeight + 32
                clip: true
                ScrollBar.vertical: ScrollBar {}
                Column {
                    id: detailColumn
                    x: 16
                    y: 16
                    width: detailScroll.width - 32
                    spacing: 16

                    Rectangle {
                        width: parent.width
                        height: header.implicitHeight + 24
                        radius: Theme.brMd
                        color: "#262b36"
                        Column {
                            id: header
                            x: 12
                            y: 12
                            width: parent.width - 24
                            spacing: 8
                            RowLayout {
                                width: parent.width
                                Label {
                                    objectName: "detailMessage"
                                    Layout.fillWidth: true
                                    text: (errors.detail.message || "").length > 0 ? errors.detail.message : qsTr("(no message)")
                                    textFormat: Text.PlainText
                                    color: Theme.text
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    wrapMode: Text.Wrap
                                }
                                AppButton {
                                    objectName: "markResolved"
                                    visible: errors.detail.resolved === false
                                    enabled: !errors.busy
                                    text: qsTr("Mark resolved")
                                    onClicked: tab.confirmResolve()
                                }
                                ResolvedBadge { visible: errors.detail.resolved === true }
                                AppTextButton {
                                    objectName: "unresolveButton"
                                    visible: errors.detail.resolved === true
                                    enabled: !errors.busy
                                    textColor: Theme.muted
                                    text: qsTr("Unresolve")
                                    onClicked: tab.confirmUnresolve()
                                }
                            }
                            Label {
                                text: errors.detail.fingerprint || ""
                                textFormat: Text.PlainText
                                color: Theme.muted
                                font.family: "monospace"
                                font.pixelSize: 11
                                width: parent.width
                                elide: Text.ElideRight
                            }
                            Flow {
                                width: parent.width
                                spacing: 6
                                Repeater {
                                    model: errors.detail.chips || []
                                    delegate: Rectangle {
                                        required property string modelData
                                        width: chipText.implicitWidth + 16
                                        height: 24
                                        radius: 12
                                        color: "#0f1117"
                                        Label { id: chipText; anchors.centerIn: parent; text: modelData; textFormat: Text.PlainText; color: "#dcddde"; font.pixelSize: 12 }
                                    }
                                }
                            }
                            MetaLine { label: qsTr("First seen"); value: errors.detail.firstSeen || "" }
                            MetaLine { label: qsTr("Last seen"); value: errors.detail.lastSeen || "" }
                            MetaLine { objectName: "resolvedLine"; visible: (errors.detail.resolvedAt || "").length > 0; label: qsTr("Resolved"); value: errors.detail.resolvedAt || "" }
                            MetaLine { objectName: "notesLine"; visible: (errors.detail.notes || "").length > 0; label: qsTr("Notes"); value: errors.detail.notes || "" }
                        }
                    }

                    Label { textFormat: Text.PlainText; text: qsTr("Sample stack"); color: Theme.text; font.weight: Font.DemiBold }
                    Rectangle {
                        width: parent.width
                        height: Math.min(280, stackText.implicitHeight + 16)
                        radius: Theme.brSm
                        color: "#0f1117"
                        clip: true
                        Flickable {
                            anchors { fill: parent; margins: 8 }
                            contentHeight: stackText.implicitHeight
                            ScrollBar.vertical: ScrollBar {}
                            TextEdit {
                                id: stackText
                                width: parent.width
                                readOnly: true
                                selectByMouse: true
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.WrapAnywhere
                                text: (errors.detail.stack || "").length > 0 ? errors.detail.stack : qsTr("No stack trace captured.")
                                color: Theme.text
                                font.family: "monospace"
                                font.pixelSize: 12
                            }
                        }
                    }

                    Label { textFormat: Text.PlainText; text: qsTr("Recent events"); color: Theme.text; font.weight: Font.DemiBold }
                    Label { textFormat: Text.PlainText; visible: errors.events.count === 0; text: qsTr("No events."); color: Theme.muted }
                    Repeater {
                        model: errors.events
                        delegate: Rectangle {
                            required property string when
                            required property string platformBuild
                            required property string userId
                            required property string userHandle
                            required property string stack
                            width: detailColumn.width
                            height: eventColumn.implicitHeight + 16
                            radius: Theme.brSm
                            color: "#262b36"
                            Column {
                                id: eventColumn
                                x: 8
                                y: 8
                                width: parent.width - 16
                                spacing: 4
                                Label {
                                    text: parent.parent.when + (parent.parent.platformBuild.length > 0 ? "  " + parent.parent.platformBuild : "")
                                    textFormat: Text.PlainText
                                    color: Theme.muted
                                    font.pixelSize: 12
                                }
                                Label {
                                    visible: parent.parent.userId.length > 0
                                    text: parent.parent.userHandle.length > 0 ? parent.parent.userHandle : tab.userName(parent.parent.userId)
                                    textFormat: Text.PlainText
                                    color: Theme.primary
                                    font.pixelSize: 12
                                }
                                TextEdit {
                                    visible: parent.parent.stack.length > 0
                                    width: parent.width
                                    readOnly: true
                                    selectByMouse: true
                                    textFormat: TextEdit.PlainText
                                    wrapMode: TextEdit.WrapAnywhere
                                    text: parent.parent.stack.split("\n").slice(0, 6).join("\n")
                                    color: Theme.text
                                    font.family: "monospace"
                                    font.pixelSize: 11
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    component ResolvedBadge: Rectangle {
        objectName: "resolvedBadge"
        width: badgeText.implicitWidth + 16
        height: 22
        radius: 11
        color: Qt.rgba(0, 0.9, 0.46, 0.15)
        Label { textFormat: Text.PlainText; id: badgeText; anchors.centerIn: parent; text: qsTr("Resolved"); color: "#00e676"; font.pixelSize: 11; font.weight: Font.DemiBold }
    }

    component MetaLine: Row {
        property string label
        property string value
        spacing: 8
        Label { textFormat: Text.PlainText; width: 96; text: parent.label; color: Theme.muted; font.pixelSize: 12 }
        Label { text: parent.value; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: 12; wrapMode: Text.Wrap }
    }

    component ErrorView: Column {
        id: errorView
        property string text
        signal retry()
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 10
        Icon { codePoint: Icons.alertCircle; size: 48; color: "#ed4245"; anchors.horizontalCenter: parent.horizontalCenter }
        Label { textFormat: Text.PlainText; text: qsTr("Failed to load client errors"); color: Theme.text; font.weight: Font.DemiBold; anchors.horizontalCenter: parent.horizontalCenter }
        Label { width: parent.width; text: errorView.text; textFormat: Text.PlainText; color: Theme.muted; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter }
        AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: errorView.retry() }
    }

    Component {
        id: resolveDialog
        AppDialog {
            id: dialog
            objectName: "resolveDialog"
            title: qsTr("Resolve error")
            TextArea {
                id: notes
                objectName: "resolveNotes"
                width: 420
                placeholderText: qsTr("Notes (optional)")
                wrapMode: TextEdit.Wrap
                focus: true
                Component.onCompleted: forceActiveFocus()
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Resolve"); onClicked: ViewRoute.close({ notes: notes.text }) }
            ]
        }
    }

    Component {
        id: unresolveDialog
        AppDialog {
            objectName: "unresolveDialog"
            title: qsTr("Unresolve error")
            Label { textFormat: Text.PlainText; width: 420; text: qsTr("This group returns to the unresolved list."); color: Theme.text; wrapMode: Text.Wrap }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTranslate("ClientErrorsReopenDialog", "Unresolve"); onClicked: ViewRoute.close(true) }
            ]
        }
    }
}
