import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Users
import CorvidHall.Admin

// Users' export and erasure requests; a pending one is approved (after a confirmation naming the
// request) or rejected with an optional reason.
Item {
    id: tab
    objectName: "dataRequestsTab"

    readonly property DataRequestsModel model: requests
    DataRequestsModel { id: requests; language: Qt.uiLanguage }

    function confirmApprove(requestId, kind, handle) {
        Ui.showAppDialog(approveDialog, { kind: kind, handle: handle }).then(function(yes) {
            if (yes === true)
                requests.approve(requestId)
        })
    }
    function askReject(requestId) {
        Ui.showAppDialog(rejectDialog, {}).then(function(reason) {
            if (typeof reason === "string")
                requests.reject(requestId, reason)
        })
    }
    function openMenu(row, item, position) {
        if (!row.pending || row.busy)
            return
        Ui.showAppMenu(item, [{ text: qsTr("Approve"), value: "approve" }, { text: qsTr("Reject"), value: "reject", color: "#ED4245" }],
                       { globalPosition: position }).then(function(value) {
            if (value === "approve")
                tab.confirmApprove(row.requestId, row.kind, row.userHandle)
            else if (value === "reject")
                tab.askReject(row.requestId)
        })
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            AppDropdown {
                objectName: "kindFilter"
                isDense: true
                value: requests.kindFilter
                items: requests.kindOptions
                handler: function(v) { requests.kindFilter = v || "" }
            }
            AppDropdown {
                objectName: "dataStatusFilter"
                isDense: true
                value: requests.statusFilter
                items: requests.statusOptions
                handler: function(v) { requests.statusFilter = v || "" }
            }
            Item { Layout.fillWidth: true }
            AppIconButton { codePoint: Icons.refreshCw; toolTip: qsTr("Retry"); onClicked: requests.reload() }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator { anchors.centerIn: parent; visible: requests.loading; running: visible }
            Label {
                anchors.centerIn: parent
                visible: !requests.loading && requests.error.length > 0
                text: requests.error
                textFormat: Text.PlainText
                color: "#ED4245"
            }
            Label {
                anchors.centerIn: parent
                visible: !requests.loading && requests.error.length === 0 && requests.requests.count === 0
                text: qsTr("No data requests")
                textFormat: Text.PlainText
                color: Theme.muted
            }
            ListView {
                id: list
                objectName: "dataRequestList"
                anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
                visible: !requests.loading && requests.error.length === 0 && requests.requests.count > 0
                clip: true
                spacing: 8
                model: requests.requests
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    id: row
                    objectName: "dataRequestRow"
                    required property var model
                    required property string requestId
                    required property string kind
                    required property bool erasure
                    required property string status
                    required property string statusColor
                    required property bool pending
                    required property string userId
                    required property string userHandle
                    required property string when
                    required property string pendingClusters
                    required property string note
                    required property bool busy
                    width: list.width
                    implicitHeight: column.implicitHeight + 20
                    radius: 6
                    color: "#171A21"
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: function(point) { tab.openMenu(row.model, row, point.globalPosition) }
                    }
                    ColumnLayout {
                        id: column
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
                        spacing: 4
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Icon { codePoint: row.kind === "export" ? Icons.download : Icons.trash2; size: 18; color: row.erasure ? "#ED4245" : Theme.muted }
                            Label { text: row.kind; textFormat: Text.PlainText; font.bold: true; color: Theme.text }
                            Item { Layout.fillWidth: true }
                            AdminBadge { objectName: "dataStatusChip"; text: row.status; tint: row.statusColor }
                            AppIconButton {
                                objectName: "approveRequest"
                                visible: row.pending
                                enabled: !row.busy
                                codePoint: Icons.check
                                iconColor: "#00E676"
                                toolTip: qsTr("Approve")
                                onClicked: tab.confirmApprove(row.requestId, row.kind, row.userHandle)
                            }
                            AppIconButton {
                                objectName: "rejectRequest"
                                visible: row.pending
                                enabled: !row.busy
                                codePoint: Icons.x
                                iconColor: "#ED4245"
                                toolTip: qsTr("Reject")
                                onClicked: tab.askReject(row.requestId)
                            }
                        }
                        UserRef { userId: row.userId; name: row.userHandle.length > 0 ? row.userHandle : null; avatarSize: 18 }
                        Label { text: row.when; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 11 }
                        Label { visible: row.pendingClusters.length > 0; text: row.pendingClusters; textFormat: Text.PlainText; color: "#FFB74D"; font.pixelSize: 12 }
                        Label { visible: row.note.length > 0; text: row.note; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: 12 }
                    }
                }
            }
        }
    }

    Component {
        id: approveDialog
        AppDialog {
            objectName: "approveDialog"
            property string kind
            property string handle
            title: qsTr("Approve request?")
            Label {
                width: 420
                text: kind === "erasure"
                      ? qsTr("The account of %1 and its personal data will be erased for good.").arg(handle)
                      : qsTr("An export of the data of %1 will be prepared.").arg(handle)
                textFormat: Text.PlainText
                color: Theme.text
                wrapMode: Text.Wrap
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Approve"); onClicked: ViewRoute.close(true) }
            ]
        }
    }

    Component {
        id: rejectDialog
        AppDialog {
            objectName: "rejectDialog"
            title: qsTr("Reject")
            AppTextField {
                id: reason
                objectName: "rejectReason"
                width: 420
                placeholderText: qsTr("Reason (optional)")
                focus: true
                Component.onCompleted: forceActiveFocus()
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(null) },
                AppButton { objectName: "dialogConfirm"; color: "#ED4245"; textColor: "#FFFFFF"; text: qsTr("Reject"); onClicked: ViewRoute.close(reason.text) }
            ]
        }
    }
}
