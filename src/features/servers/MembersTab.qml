import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Users
import CorvidHall.Servers

// The server's members with a search: each row opens the role dialog or kicks after a question.
// Both buttons show on every row; the server decides what is allowed.
Item {
    id: tab
    objectName: "membersTab"

    property string serverId

    MembersTabModel {
        id: model
        serverId: tab.serverId
        language: Qt.uiLanguage
    }

    BusyIndicator { anchors.centerIn: parent; running: model.loading; visible: running }

    AppTextField {
        id: searchField
        objectName: "memberSearchInput"
        visible: !model.loading
        x: 24
        y: 24
        width: Math.max(0, Math.min(560, tab.width - 48))
        placeholderText: qsTr("Search")
        leftPadding: 40
        onTextChanged: model.search = text
        Icon {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.search
            size: 18
            color: Theme.muted
        }
    }

    Label {
        objectName: "membersEmptyText"
        anchors.centerIn: parent
        visible: !model.loading && model.emptyText.length > 0
        textFormat: Text.PlainText
        text: model.emptyText
        color: Theme.muted
    }

    ListView {
        id: list
        objectName: "memberRows"
        visible: !model.loading
        anchors { left: parent.left; right: parent.right; top: searchField.bottom; bottom: parent.bottom; topMargin: 12 }
        clip: true
        model: model.rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: row
            required property string userId
            required property string name
            required property string initial
            required property string joined
            required property int rank
            objectName: "memberRow_" + name
            width: ListView.view.width
            height: 56

            UserTarget {
                id: avatar
                x: 24
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                identity: People.fromMember(model.memberOf(row.userId))
                serverId: tab.serverId
                viewerPermissions: model.permissions
                targetRank: row.rank >= 0 ? row.rank : null
                viewerRank: model.viewerRank >= 0 ? model.viewerRank : null
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.primary
                    Label {
                        anchors.centerIn: parent
                        text: row.initial
                        textFormat: Text.PlainText
                        color: "white"
                        font.weight: Font.DemiBold
                    }
                }
            }
            Column {
                anchors { left: avatar.right; leftMargin: 12; right: actions.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 2
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: row.name
                    color: Theme.text
                    font.weight: Font.DemiBold
                }
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: row.joined
                    font: Theme.bodySmall.font
                    color: Theme.muted
                }
            }
            Row {
                id: actions
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 4
                AppTextButton {
                    objectName: "manageRolesButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Manage Roles")
                    onClicked: ServerDialogs.showRoleAssignmentDialog(tab.serverId, row.userId, row.name)
                }
                ToolButton {
                    objectName: "kickButton"
                    anchors.verticalCenter: parent.verticalCenter
                    ToolTip.text: qsTr("Kick")
                    ToolTip.visible: hovered
                    contentItem: Icon { codePoint: Icons.logOut; size: 18; color: "#ED4245"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: {
                        const userId = row.userId
                        const answer = ServerDialogs.confirmKick(row.name)
                        answer.finished.connect(function(kick) { if (kick === true) model.kick(userId) })
                    }
                }
            }
        }
    }
}
