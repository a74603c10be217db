import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Shell

// The member panel's place (of the selected server, or of a group direct message): the members
// by avatar and name; the list with roles and presence groups arrives with the members feature.
Item {
    id: panel
    objectName: "memberPanel"

    property ShellWrapperModel model

    Label {
        id: heading
        x: 16
        y: 16
        width: parent.width - 32
        text: qsTr("Members")
        font: Theme.labelMedium.font
        color: Theme.labelMedium.color
    }

    ListView {
        id: members
        objectName: "memberList"
        anchors.fill: parent
        anchors.topMargin: 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: panel.model ? panel.model.members : []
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
