import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Servers

// The server's bans, each lifted at once by Unban.
Item {
    id: tab
    objectName: "moderationTab"

    property string serverId

    ModerationTabModel {
        id: model
        serverId: tab.serverId
        language: Qt.uiLanguage
    }

    BusyIndicator { anchors.centerIn: parent; running: model.loading; visible: running }

    Column {
        objectName: "noBans"
        anchors.centerIn: parent
        visible: !model.loading && model.rows.count === 0
        spacing: 12
        Icon { anchors.horizontalCenter: parent.horizontalCenter; codePoint: Icons.ban; size: 56; color: Theme.muted }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: qsTr("No bans")
            color: Theme.muted
        }
    }

    ListView {
        objectName: "banRows"
        anchors { fill: parent; topMargin: 16 }
        visible: !model.loading
        clip: true
        model: model.rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: row
            required property string userId
            required property string reason
            required property string banned
            objectName: "banRow_" + userId
            width: ListView.view.width
            height: texts.implicitHeight + 20

            Icon {
                id: icon
                x: 24
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.ban
                size: 22
                color: "#ED4245"
            }
            Column {
                id: texts
                anchors { left: icon.right; leftMargin: 14; right: unban.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 2
                Label { width: parent.width; elide: Text.ElideRight; textFormat: Text.PlainText; text: row.userId; color: Theme.text; font.weight: Font.DemiBold }
                Label { width: parent.width; visible: row.reason.length > 0; elide: Text.ElideRight; textFormat: Text.PlainText; text: row.reason; font: Theme.bodySmall.font; color: Theme.muted }
                Label { width: parent.width; textFormat: Text.PlainText; text: row.banned; font: Theme.bodySmall.font; color: Theme.muted }
            }
            AppTextButton {
                id: unban
                objectName: "unbanButton"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: qsTr("Unban")
                onClicked: model.unban(row.userId)
            }
        }
    }
}
