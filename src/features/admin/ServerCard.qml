import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Admin

// One registered server: name and address, health, the active switch and its menu, badges, the
// join handle and the vanity slug.
Rectangle {
    id: card
    objectName: "serverCard"
    required property GuildsModel model
    required property string serverId
    required property string name
    required property string csUrl
    required property string healthText
    required property string healthColor
    required property string pingText
    required property string pingColor
    required property bool pingStale
    required property bool active
    required property string members
    required property string clusterText
    required property string clusterColor
    required property string hostText
    required property string hostColor
    required property string nodesText
    required property string handle
    required property string vanitySlug

    implicitHeight: body.implicitHeight + 28
    radius: 10
    color: Theme.surface
    border.color: "#262b36"

    ColumnLayout {
        id: body
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                width: 40; height: 40; radius: 20; color: "#2b2f38"
                Icon { anchors.centerIn: parent; codePoint: Icons.server; color: Theme.muted }
            }
            Column {
                Layout.fillWidth: true
                Label { width: parent.width; elide: Text.ElideRight; textFormat: Text.PlainText; text: card.name; color: Theme.text; font.weight: Font.Bold }
                Label { width: parent.width; elide: Text.ElideRight; textFormat: Text.PlainText; text: card.csUrl; color: Theme.muted; font.pixelSize: 11 }
            }
            Rectangle {
                objectName: "healthBadge"
                readonly property color tint: card.healthColor
                width: healthRow.implicitWidth + 16; height: 24; radius: 12
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.1)
                border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.5)
                Row {
                    id: healthRow
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle { width: 8; height: 8; radius: 4; color: card.healthColor; anchors.verticalCenter: parent.verticalCenter }
                    Label { textFormat: Text.PlainText; text: card.healthText; color: card.healthColor; font.bold: true; font.pixelSize: 12 }
                }
            }
            AppSwitch {
                objectName: "activeSwitch"
                value: card.active
                onChangeRequested: function(v) { card.model.setActive(card.serverId, v) }
            }
            AppIconButton {
                id: menuButton
                objectName: "serverMenu"
                codePoint: Icons.ellipsisVertical
                toolTip: qsTr("More")
                onClicked: {
                    const items = [{ text: qsTr("Disconnect"), value: "disconnect", color: "#FFB74D" },
                                   { text: qsTr("Delete"), value: "delete", color: "#ED4245" }]
                    Ui.showAppMenu(menuButton, items, { globalPosition: menuButton.mapToItem(null, 0, menuButton.height) }).then(function(choice) {
                        if (choice === "disconnect")
                            Ui.showAppDialog(disconnectDialog, { name: card.name }).then(function(yes) {
                                if (yes === true) card.model.setActive(card.serverId, false)
                            })
                        else if (choice === "delete")
                            Ui.showAppDialog(deleteDialog, { name: card.name }).then(function(answer) {
                                if (answer && answer.ok === true) card.model.remove(card.serverId, answer.reason)
                            })
                    })
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            InfoBadge { iconCode: Icons.users; text: card.members }
            InfoBadge { objectName: "pingBadge"; iconCode: card.pingStale ? Icons.triangleAlert : Icons.activity; text: card.pingText; tint: card.pingColor }
            InfoBadge { iconCode: Icons.boxes; text: card.clusterText; tint: card.clusterColor }
            InfoBadge { iconCode: Icons.monitor; text: card.hostText; tint: card.hostColor }
            InfoBadge { visible: card.nodesText.length > 0; iconCode: Icons.network; text: card.nodesText }
        }

        RowLayout {
            visible: card.handle.length > 0
            spacing: 6
            Label { textFormat: Text.PlainText; text: qsTr("Join: %1").arg(card.handle); color: Theme.text; font.pixelSize: 12 }
            AppIconButton { codePoint: Icons.copy; iconSize: 14; toolTip: qsTr("Copy"); onClicked: card.model.copyHandle(card.handle) }
        }

        VanitySlugField { Layout.fillWidth: true; serverId: card.serverId; slug: card.vanitySlug }
    }

    component InfoBadge: Rectangle {
        id: badge
        property int iconCode
        property string text
        property color tint: "#b9bbbe"
        width: badgeRow.implicitWidth + 14
        height: 24
        radius: 6
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.08)
        border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.35)
        Row {
            id: badgeRow
            anchors.centerIn: parent
            spacing: 5
            Icon { codePoint: badge.iconCode; size: 13; color: badge.tint; anchors.verticalCenter: parent.verticalCenter }
            Label { textFormat: Text.PlainText; text: badge.text; color: badge.tint; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Component {
        id: disconnectDialog
        AppDialog {
            id: dd
            property string name
            title: qsTr("Disconnect Server")
            Label { width: 400; wrapMode: Text.Wrap; textFormat: Text.PlainText; color: Theme.text
                    text: qsTr("Are you sure you want to disconnect \"%1\"? This will deactivate the server.").arg(dd.name) }
            actions: [
                AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Disconnect"); color: "#ff9800"; textColor: "white"; onClicked: ViewRoute.close(true) }
            ]
        }
    }

    Component {
        id: deleteDialog
        AppDialog {
            id: del
            property string name
            title: qsTr("Delete Server")
            Column {
                width: 420
                spacing: 12
                Label { width: parent.width; wrapMode: Text.Wrap; textFormat: Text.PlainText; color: Theme.text
                        text: qsTr("Delete \"%1\"? This removes all memberships and disconnects the server from QOR. This cannot be undone.").arg(del.name) }
                AppTextField { id: reason; width: parent.width; label: qsTr("Reason (optional)"); placeholderText: qsTr("e.g. Server shut down") }
            }
            actions: [
                AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
                AppButton { objectName: "dialogConfirm"; text: qsTr("Delete"); color: "#ed4245"; textColor: "white"; onClicked: ViewRoute.close({ ok: true, reason: reason.text }) }
            ]
        }
    }
}
