import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Admin

// The signed-in sessions of one account, with revoking one or all of them at once.
Pane {
    id: dialog
    objectName: "sessionsDialog"
    property string userId
    property string name

    readonly property var columns: [
        { title: qsTr("Device"), width: 180 }, { title: qsTr("OS / Browser"), width: 160 },
        { title: qsTr("IP Address"), width: 140 }, { title: qsTr("Location"), width: 140 },
        { title: qsTr("Created"), width: 160 }, { title: qsTr("Last Used"), width: 160 },
        { title: qsTr("Current"), width: 70 }, { title: qsTr("Actions"), width: 70 }
    ]

    implicitWidth: Math.min(1200, (ApplicationWindow.window ? ApplicationWindow.window.width : 1200) - 48)
    implicitHeight: 520
    padding: 24
    background: Rectangle { color: Theme.dialogBackground; radius: Theme.dialogRadius }

    UserSessionsModel { id: sessions; userId: dialog.userId }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            Label { Layout.fillWidth: true; textFormat: Text.PlainText; text: qsTr("Sessions for %1").arg(dialog.name); color: Theme.text; font.pixelSize: 20; font.weight: Font.DemiBold; elide: Text.ElideRight }
            AppIconButton { objectName: "closeSessions"; codePoint: Icons.x; toolTip: qsTr("Close"); onClicked: ViewRoute.close(null) }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator { anchors.centerIn: parent; visible: sessions.phase === "spinner"; running: visible }

            Column {
                objectName: "sessionsFailed"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: sessions.phase === "failed"
                spacing: 10
                Icon { codePoint: Icons.alertCircle; size: 40; color: "#ed4245"; anchors.horizontalCenter: parent.horizontalCenter }
                Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: qsTr("Failed to load sessions: %1").arg(sessions.error); color: Theme.text }
                AppButton { objectName: "sessionsRetry"; anchors.horizontalCenter: parent.horizontalCenter; text: qsTr("Retry"); onClicked: sessions.retry() }
            }

            Label {
                objectName: "sessionsEmpty"
                anchors.centerIn: parent
                visible: sessions.phase === "empty"
                textFormat: Text.PlainText
                text: qsTr("No active sessions found for this user.")
                color: Theme.muted
            }

            ColumnLayout {
                anchors.fill: parent
                visible: sessions.phase === "table"
                spacing: 8
                AppButton {
                    objectName: "revokeAll"
                    Layout.alignment: Qt.AlignRight
                    text: qsTr("Revoke All")
                    color: "#ed4245"
                    textColor: "white"
                    onClicked: sessions.revokeAll()
                }
                ListView {
                    id: list
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: sessions.sessions
                    contentWidth: 1080
                    flickableDirection: Flickable.AutoFlickIfNeeded
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    ScrollBar.horizontal: ScrollBar {}
                    header: Row {
                        height: 32
                        Repeater {
                            model: dialog.columns
                            Label { required property var modelData; width: modelData.width; textFormat: Text.PlainText; text: modelData.title; color: Theme.muted; font.pixelSize: 12; font.weight: Font.DemiBold }
                        }
                    }
                    delegate: Row {
                        id: srow
                        objectName: "sessionRow"
                        required property string sessionId
                        required property string device
                        required property string osBrowser
                        required property string ip
                        required property string location
                        required property string created
                        required property string lastUsed
                        required property bool current
                        height: 44
                        Repeater {
                            model: [srow.device, srow.osBrowser, srow.ip, srow.location, srow.created, srow.lastUsed]
                            Label {
                                required property var modelData
                                required property int index
                                width: dialog.columns[index].width
                                rightPadding: 8
                                anchors.verticalCenter: parent.verticalCenter
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: modelData
                                color: Theme.text
                            }
                        }
                        Item {
                            width: dialog.columns[6].width; height: 44
                            Icon { visible: srow.current; anchors.verticalCenter: parent.verticalCenter; codePoint: Icons.check; color: "#00e676" }
                        }
                        AppIconButton {
                            objectName: "revokeSession"
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: Icons.trash2; iconColor: "#ed4245"; toolTip: qsTr("Revoke Session")
                            onClicked: sessions.revoke(srow.sessionId)
                        }
                    }
                }
            }
        }
    }
}
