import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.Settings

// The places where the account is signed in, with signing out one other session or all others.
// Opened full screen from the security settings and as the page of "/sessions".
ModalScaffold {
    id: screen
    objectName: "sessionsScreen"
    title: qsTr("Active Sessions")

    readonly property SessionsModel model: sessions

    SessionsModel { id: sessions }

    function confirmRevoke(sessionId, deviceName) {
        Ui.showAppDialog(revokeDialog, {
            title: qsTr("Revoke Session"),
            message: qsTr("Are you sure you want to revoke the session on \"%1\"? This action cannot be undone.").arg(deviceName),
            confirmText: qsTr("Revoke")
        }).then(function(yes) {
            if (yes === true)
                sessions.revoke(sessionId)
        })
    }

    function confirmRevokeAll() {
        Ui.showAppDialog(revokeDialog, {
            title: qsTr("Revoke All Other Sessions"),
            message: qsTr("This will sign out all devices except this one. You will need to re-authenticate on those devices."),
            confirmText: qsTr("Revoke All")
        }).then(function(yes) {
            if (yes === true)
                sessions.revokeAll()
        })
    }

    // Loading: four grey cards shaped like tiles.
    Column {
        id: placeholder
        objectName: "sessionsPlaceholder"
        anchors { fill: parent; margins: 16 }
        spacing: 12
        visible: sessions.loading
        Repeater {
            model: 4
            Rectangle { width: placeholder.width; height: 132; radius: Theme.brMd; color: Theme.cardColor; opacity: 0.6 }
        }
    }

    EmptyState {
        objectName: "sessionsError"
        anchors.fill: parent
        visible: !sessions.loading && sessions.error.length > 0
        codePoint: Icons.alertCircle
        title: qsTr("Failed to load sessions")
        subtitle: sessions.error
        AppButton {
            objectName: "sessionsRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.verticalCenter
            anchors.topMargin: 96
            text: qsTr("Retry")
            onClicked: sessions.load()
        }
    }

    EmptyState {
        objectName: "sessionsEmpty"
        anchors.fill: parent
        visible: !sessions.loading && sessions.error.length === 0 && sessions.count === 0
        codePoint: Icons.monitorSmartphone
        title: qsTr("No active sessions")
        subtitle: qsTr("All your sessions appear here")
    }

    ListView {
        id: list
        objectName: "sessionsList"
        anchors.fill: parent
        visible: !sessions.loading && sessions.error.length === 0 && sessions.count > 0
        model: sessions
        spacing: 12
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        clip: true
        reuseItems: true
        // Pulling the list down past its top loads it again.
        onDragEnded: if (contentY < originY - 80) sessions.load()
        ScrollBar.vertical: ScrollBar {}

        header: Item {
            width: list.width - 32
            height: sessions.otherCount > 0 ? bar.height + 12 : 0
            Rectangle {
                id: bar
                objectName: "revokeAllBar"
                visible: sessions.otherCount > 0
                width: parent.width
                height: 72
                radius: Theme.brMd
                color: Qt.rgba(0.929, 0.259, 0.271, 0.08)
                border.width: 1
                border.color: Qt.rgba(0.929, 0.259, 0.271, 0.4)
                RowLayout {
                    anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
                    spacing: 12
                    Icon { codePoint: Icons.triangleAlert; size: 24; color: Theme.error }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Label { text: qsTr("Revoke All Other Sessions"); font: Theme.titleMedium.font; color: Theme.text }
                        Label {
                            objectName: "revokeAllCount"
                            width: parent.width
                            textFormat: Text.PlainText
                            text: sessions.otherCount === 1 ? qsTr("%1 other session will be signed out").arg(1)
                                                            : qsTr("%1 other sessions will be signed out").arg(sessions.otherCount)
                            font: Theme.bodySmall.font
                            color: Theme.bodySmall.color
                            elide: Text.ElideRight
                        }
                    }
                    AppButton {
                        objectName: "revokeAllButton"
                        text: qsTranslate("SessionsRevokeAllBar", "Revoke All")
                        color: Theme.error
                        onClicked: screen.confirmRevokeAll()
                    }
                }
            }
        }

        delegate: SessionTile {
            width: list.width - 32
            onRevokeRequested: screen.confirmRevoke(sessionId, deviceName)
        }
    }

    Component {
        id: revokeDialog
        AppDialog {
            id: dialog
            property string message
            property string confirmText
            Label {
                width: 420
                textFormat: Text.PlainText
                text: dialog.message
                font: Theme.bodyMedium.font
                color: Theme.text
                wrapMode: Text.Wrap
            }
            actions: [
                AppTextButton { objectName: "dialogCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: dialog.confirmText; color: Theme.error; onClicked: ViewRoute.close(true) }
            ]
        }
    }
}
