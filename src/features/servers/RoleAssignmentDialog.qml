import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// Roles to give one member: a check box per role (the base role is never offered); Save assigns
// the ticked ones and closes whatever the outcome.
AppDialog {
    id: dialog
    objectName: "roleAssignmentDialog"

    property string serverId
    property string userId
    property string memberName

    title: "Roles for " + memberName
    background: Rectangle { color: "#171A21"; radius: 12 }

    RoleAssignmentDialogModel {
        id: model
        serverId: dialog.serverId
        userId: dialog.userId
        onFinished: ViewRoute.close(true)
    }

    Item {
        width: 340
        // Rows of a fixed height, so that the list knows its height before it makes them.
        implicitHeight: model.roles.length === 0 ? none.implicitHeight : Math.min(model.roles.length * 44, 320)
        Label {
            id: none
            objectName: "noRolesText"
            visible: model.roles.length === 0
            textFormat: Text.PlainText
            text: "No roles available"
            color: Theme.muted
        }
        ListView {
            id: list
            anchors.fill: parent
            clip: true
            model: model.roles
            delegate: CheckDelegate {
                required property var modelData
                objectName: "roleCheck_" + modelData.name
                width: ListView.view.width
                height: 44
                enabled: !model.saving
                checked: modelData.checked
                onToggled: model.setChecked(modelData.roleId, checked)
                contentItem: Row {
                    spacing: 10
                    leftPadding: 4
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10; height: 10; radius: 5
                        color: modelData.color
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 260
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: modelData.name
                        color: Theme.text
                    }
                }
            }
        }
    }

    actions: [
        AppTextButton {
            objectName: "roleAssignmentCancel"
            text: qsTr("Cancel")
            enabled: !model.saving
            onClicked: ViewRoute.close(false)
        },
        AppButton {
            objectName: "roleAssignmentSave"
            text: model.saving ? "" : qsTr("Save")
            enabled: !model.saving
            onClicked: model.save()
            BusyIndicator {
                anchors.centerIn: parent
                width: 20; height: 20
                visible: model.saving
                running: visible
            }
        }
    ]
}
