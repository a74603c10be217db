import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Servers
import CorvidHall.Shell

// The member panel's place: the selected server's member panel, or the members of a group
// direct message.
Item {
    id: panel
    objectName: "memberPanel"

    property ShellWrapperModel model
    readonly property bool serverPanel: !model || model.memberPanelKind !== "groupDm"

    ServerPermissionsWatch {
        id: permissions
        serverId: panel.serverPanel && panel.model ? panel.model.selectedServerId : ""
    }

    MemberSidebarPanel {
        anchors.fill: parent
        visible: panel.serverPanel
        serverId: panel.serverPanel && panel.model ? panel.model.selectedServerId : ""
        permissions: permissions.bits
    }

    Item {
        anchors.fill: parent
        visible: !panel.serverPanel

        Label {
            x: 16
            y: 16
            width: parent.width - 32
            text: qsTr("Members")
            font: Theme.labelMedium.font
            color: Theme.labelMedium.color
        }

        ListView {
            id: members
            anchors.fill: parent
            anchors.topMargin: 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: panel.model && !panel.serverPanel ? panel.model.members : []
            delegate: Item {
                required property var modelData
                width: members.width
                height: 44
                UserAvatar {
                    id: avatar
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    user: parent.modelData
                    size: 32
                    showPresence: true
                }
                Label {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: parent.modelData.displayName
                    color: Theme.textSmall
                }
            }
        }

        EmptyState {
            anchors.fill: parent
            visible: members.count === 0
            codePoint: Icons.users
            title: qsTr("No members to show")
        }
    }
}
