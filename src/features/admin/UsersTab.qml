import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Admin

// The accounts of the global service: the server-side search, the table of users and the six
// actions on an account, each destructive one behind a confirmation.
Item {
    id: tab
    objectName: "usersTab"

    readonly property UsersModel model: users
    UsersModel { id: users }

    readonly property var columns: [
        { title: qsTr("User"), width: 220 }, { title: qsTr("Email"), width: 220 },
        { title: qsTr("Joined"), width: 100 }, { title: qsTr("Role"), width: 90 }, { title: qsTr("Actions"), width: 220 }
    ]
    readonly property int tableWidth: 860

    function confirm(component, props, onYes) {
        Ui.showAppDialog(component, props).then(function(answer) {
            if (answer !== undefined && answer !== null && answer !== false)
                onYes(answer)
        })
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: users.phase === "spinner"
        running: visible
    }

    Column {
        objectName: "usersFailed"
        anchors.centerIn: parent
        visible: users.phase === "failed"
        spacing: 12
        Icon { codePoint: Icons.alertCircle; size: 48; color: "#ed4245"; anchors.horizontalCenter: parent.horizontalCenter }
        Label { textFormat: Text.PlainText; text: qsTr("Failed to load users"); color: Theme.text; font.pixelSize: 16; anchors.horizontalCenter: parent.horizontalCenter }
        AppButton { anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: users.reload() }
    }

    ColumnLayout {
        anchors { fill: parent; margins: 16 }
        visible: users.phase === "list"
        spacing: 12

        AppTextField {
            objectName: "usersSearch"
            Layout.fillWidth: true
            Layout.maximumWidth: 480
            placeholderText: qsTr("Search users...")
            leftPadding: 36
            onTextChanged: users.search = text
            Icon { codePoint: Icons.search; size: 16; color: Theme.muted; x: 12; anchors.verticalCenter: parent.verticalCenter }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator { anchors.centerIn: parent; visible: users.refreshing; running: visible }

            Column {
                objectName: "usersEmpty"
                anchors.centerIn: parent
                visible: !users.refreshing && users.users.count === 0
                spacing: 10
                Icon { codePoint: Icons.users; size: 48; color: "#72767d"; anchors.horizontalCenter: parent.horizontalCenter }
                Label { textFormat: Text.PlainText; text: users.emptyText; color: Theme.muted; anchors.horizontalCenter: parent.horizontalCenter }
            }

            ListView {
                id: table
                objectName: "usersTable"
                anchors.fill: parent
                visible: !users.refreshing && users.users.count > 0
                clip: true
                model: users.users
                contentWidth: tab.tableWidth
                flickableDirection: Flickable.AutoFlickIfNeeded
                boundsBehavior: Flickable.StopAtBounds
                headerPositioning: ListView.OverlayHeader
                ScrollBar.vertical: ScrollBar {}
                ScrollBar.horizontal: ScrollBar {}
                header: Rectangle {
                    z: 2
                    width: Math.max(table.width, tab.tableWidth)
                    height: 36
                    color: Theme.surface
                    Row {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: tab.columns
                            Label {
                                required property var modelData
                                width: modelData.width
                                textFormat: Text.PlainText
                                text: modelData.title
                                color: Theme.muted
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#262b36" }
                }
                delegate: Item {
                    id: row
                    objectName: "userRow"
                    required property string userId
                    required property string displayName
                    required property string handle
                    required property string email
                    required property string joined
                    required property bool isAdmin
                    required property bool isBanned
                    required property string letter
                    width: Math.max(table.width, tab.tableWidth)
                    height: 56
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#262b36" }
                    Row {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Row {
                            width: tab.columns[0].width
                            spacing: 10
                            Rectangle {
                                width: 32; height: 32; radius: 16
                                color: "#7c4dff"
                                anchors.verticalCenter: parent.verticalCenter
                                Label { anchors.centerIn: parent; textFormat: Text.PlainText; text: row.letter; color: "white"; font.weight: Font.DemiBold }
                            }
                            Column {
                                width: parent.width - 52
                                anchors.verticalCenter: parent.verticalCenter
                                Label { width: parent.width; elide: Text.ElideRight; textFormat: Text.PlainText; text: row.displayName; color: Theme.text }
                                Label { width: parent.width; elide: Text.ElideRight; textFormat: Text.PlainText; text: "@" + row.handle; color: Theme.muted; font.pixelSize: 11 }
                            }
                        }
                        Label {
                            width: tab.columns[1].width
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            rightPadding: 8
                            textFormat: Text.PlainText
                            text: row.email
                            color: Theme.text
                        }
                        Label { width: tab.columns[2].width; anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: row.joined; color: Theme.text }
                        Item {
                            width: tab.columns[3].width
                            height: 22
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle {
                                width: roleText.implicitWidth + 14
                                height: 22
                                radius: 11
                                color: row.isAdmin ? Qt.rgba(0.486, 0.302, 1, 0.18) : "#2b2f38"
                                Label {
                                    id: roleText
                                    anchors.centerIn: parent
                                    textFormat: Text.PlainText
                                    text: row.isAdmin ? qsTr("Admin") : qsTr("User")
                                    color: row.isAdmin ? "#7c4dff" : "#b9bbbe"
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                        Row {
                            spacing: 2
                            anchors.verticalCenter: parent.verticalCenter
                            AppIconButton {
                                objectName: "viewSessions"
                                codePoint: Icons.eye; iconColor: "#7c4dff"; toolTip: qsTr("View Sessions")
                                onClicked: Ui.showAppDialog(sessionsDialog, { userId: row.userId, name: row.displayName })
                            }
                            AppIconButton {
                                objectName: row.isAdmin ? "removeAdmin" : "makeAdmin"
                                codePoint: row.isAdmin ? Icons.shieldAlert : Icons.shield; iconColor: "#ff9800"
                                toolTip: row.isAdmin ? qsTr("Remove Admin") : qsTr("Make Admin")
                                onClicked: row.isAdmin
                                    ? tab.confirm(confirmDialog, { title: qsTr("Remove Admin"), body: qsTr("Are you sure you want to remove administrator privileges from %1?").arg(row.displayName), confirmText: qsTr("Confirm"), confirmColor: "#ff9800" }, function() { users.removeAdmin(row.userId) })
                                    : tab.confirm(confirmDialog, { title: qsTr("Make Admin"), body: qsTr("Are you sure you want to make %1 an administrator?").arg(row.displayName), confirmText: qsTr("Confirm"), confirmColor: Theme.primary }, function() { users.makeAdmin(row.userId) })
                            }
                            AppIconButton {
                                objectName: row.isBanned ? "unbanUser" : "banUser"
                                codePoint: row.isBanned ? Icons.lockOpen : Icons.ban; iconColor: "#ed4245"
                                toolTip: row.isBanned ? qsTr("Unban user") : qsTr("Ban user")
                                onClicked: row.isBanned
                                    ? tab.confirm(confirmDialog, { title: qsTr("Unban user"), body: qsTr("Lift the ban on %1 (@%2)? They will be able to sign in again.").arg(row.displayName).arg(row.handle), confirmText: qsTr("Unban"), confirmColor: Theme.primary }, function() { users.unban(row.userId) })
                                    : tab.confirm(banDialog, { name: row.displayName, handle: row.handle }, function(reason) { users.ban(row.userId, reason.text) })
                            }
                            AppIconButton {
                                objectName: "deactivateUser"
                                codePoint: Icons.trash2; iconColor: "#ed4245"; toolTip: qsTr("Delete user (deactivate)")
                                onClicked: tab.confirm(confirmDialog, { title: qsTr("Delete user (deactivate)"), body: qsTr("Deactivate %1? This disables the account but keeps their data — it is a reversible soft-delete, not permanent erasure.").arg(row.displayName), confirmText: qsTr("Deactivate"), confirmColor: "#ed4245" }, function() { users.deactivate(row.userId) })
                            }
                            Item { width: 10; height: 1 }
                            Rectangle {
                                width: 36; height: 36; radius: 6
                                color: "transparent"
                                border.color: "#ed4245"
                                AppIconButton {
                                    objectName: "eraseUser"
                                    anchors.centerIn: parent
                                    codePoint: Icons.userX; iconColor: "#ed4245"; toolTip: qsTr("Erase user (GDPR, permanent)")
                                    onClicked: tab.confirm(eraseDialog, { name: row.displayName, handle: row.handle }, function() { users.erase(row.userId) })
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: confirmDialog
        AppDialog {
            id: d
            objectName: "userConfirmDialog"
            property string body
            property string confirmText
            property color confirmColor
            Label { width: 420; textFormat: Text.PlainText; text: d.body; color: Theme.text; wrapMode: Text.Wrap }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: d.confirmText; color: d.confirmColor; textColor: "white"; onClicked: ViewRoute.close(true) }
            ]
        }
    }

    Component {
        id: banDialog
        AppDialog {
            id: bd
            objectName: "banDialog"
            property string name
            property string handle
            title: qsTr("Ban user")
            Column {
                width: 420
                spacing: 12
                Label { width: parent.width; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: Theme.text
                        text: qsTr("Ban %1 (@%2)? This terminates their active sessions immediately.").arg(bd.name).arg(bd.handle) }
                ScrollView {
                    width: parent.width
                    height: 72
                    TextArea { id: reason; objectName: "banReason"; placeholderText: qsTr("Reason (optional)"); wrapMode: TextEdit.Wrap }
                }
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Ban"); color: "#ed4245"; textColor: "white"; onClicked: ViewRoute.close({ text: reason.text }) }
            ]
        }
    }

    Component {
        id: eraseDialog
        AppDialog {
            id: ed
            objectName: "eraseDialog"
            property string name
            property string handle
            title: qsTr("Erase user (GDPR, permanent)")
            Column {
                width: 440
                spacing: 12
                Label { width: parent.width; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: "#ed4245"
                        text: qsTr("This PERMANENTLY erases %1 (@%2) and all associated personal data, per GDPR right-to-erasure. This cannot be undone and is different from the reversible \"deactivate\" action above.").arg(ed.name).arg(ed.handle) }
                Label { width: parent.width; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: Theme.text
                        text: qsTr("Type \"%1\" to confirm:").arg(ed.handle) }
                AppTextField { id: typed; objectName: "eraseHandle"; width: parent.width; focus: true; Component.onCompleted: forceActiveFocus() }
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Erase permanently"); color: "#ed4245"; textColor: "white"
                            enabled: users.erasureAllowed(typed.text, ed.handle); onClicked: ViewRoute.close(true) }
            ]
        }
    }

    Component {
        id: sessionsDialog
        UserSessionsDialog {}
    }
}
