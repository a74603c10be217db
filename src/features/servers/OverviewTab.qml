import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Servers

// The general settings: name, description, join mode and default join role with one save, and
// the danger zone with the deletion that asks for the server's name.
Flickable {
    id: tab
    objectName: "overviewTab"

    property string serverId
    signal deleted()

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    OverviewTabModel {
        id: model
        serverId: tab.serverId
        onDeleted: tab.deleted()
    }

    Column {
        id: column
        x: 24
        y: 24
        width: Math.max(0, Math.min(560, tab.width - 48))
        spacing: 10

        FieldCaption { text: qsTr("Server Name") }
        AppTextField {
            id: nameField
            objectName: "serverNameInput"
            width: parent.width
            maximumLength: 100
            Component.onCompleted: text = model.name
        }
        FieldCaption { text: qsTr("Description") }
        TextArea {
            id: descField
            objectName: "serverDescriptionInput"
            width: parent.width
            height: Math.min(implicitHeight, 110)
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            Component.onCompleted: text = model.description
        }
        FieldCaption { text: qsTr("Join Mode") }
        Repeater {
            model: [
                { value: "open", label: qsTr("Open"), text: qsTr("Anyone can join without an invite.") },
                { value: "invite_only", label: qsTr("Invite Only"), text: qsTr("Users need an invite link to join.") },
                { value: "closed", label: qsTr("Closed"), text: qsTr("No new members can join.") }
            ]
            delegate: ItemDelegate {
                required property var modelData
                objectName: "joinMode_" + modelData.value
                width: column.width
                height: 56
                onClicked: model.joinMode = modelData.value
                background: Rectangle {
                    radius: Theme.brSm
                    color: model.joinMode === parent.modelData.value ? Theme.selection : Qt.rgba(1, 1, 1, 0.03)
                }
                contentItem: Row {
                    spacing: 10
                    RadioButton {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: model.joinMode === parent.parent.modelData.value
                        onClicked: model.joinMode = parent.parent.modelData.value
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Label {
                            textFormat: Text.PlainText
                            text: parent.parent.parent.modelData.label
                            font.bold: model.joinMode === parent.parent.parent.modelData.value
                            color: Theme.text
                        }
                        Label { textFormat: Text.PlainText; text: parent.parent.parent.modelData.text; color: Theme.muted; font.pixelSize: 12 }
                    }
                }
            }
        }
        FieldCaption { text: qsTr("DEFAULT JOIN ROLE") }
        ComboBox {
            id: roleMenu
            objectName: "defaultRoleMenu"
            width: parent.width
            model: model.roleOptions
            textRole: "label"
            valueRole: "value"
            // An automatic role that is not among the roles (deleted meanwhile) shows as "None".
            currentIndex: Math.max(0, indexOfValue(model.selectedRole))
            onActivated: model.selectedRole = currentValue
        }
        Label {
            objectName: "overviewError"
            visible: model.error.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: model.error
            color: Theme.error
        }
        AppButton {
            objectName: "saveServerButton"
            width: parent.width
            enabled: !model.saving
            color: model.saved ? "#00E676" : "#7C4DFF"
            text: model.saving ? "" : model.saved ? "✓ Saved" : qsTr("Save Changes")
            onClicked: model.save(nameField.text, descField.text)
            BusyIndicator { anchors.centerIn: parent; width: 20; height: 20; running: model.saving; visible: running }
        }

        Item { width: 1; height: 16 }
        AppTextButton {
            id: dangerToggle
            objectName: "dangerZoneToggle"
            property bool expanded: false
            text: qsTr("Danger Zone")
            onClicked: expanded = !expanded
        }
        AppButton {
            objectName: "deleteServerButton"
            visible: dangerToggle.expanded
            color: Theme.error
            text: qsTr("Delete Server")
            onClicked: {
                confirmField.text = ""
                deleteDialog.open()
            }
        }
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteServerDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 420
        title: qsTr("Delete Server")
        Column {
            width: parent.width
            spacing: 10
            Label {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Type the server name to confirm deletion")
                color: Theme.text
            }
            AppTextField {
                id: confirmField
                objectName: "deleteConfirmInput"
                width: parent.width
                placeholderText: model.name
            }
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            padding: 12
            AppButton {
                objectName: "confirmDeleteServerButton"
                color: Theme.error
                enabled: model.confirmsDeletion(confirmField.text) && !model.deleting
                text: qsTr("Delete Server")
                onClicked: {
                    deleteDialog.close()
                    model.deleteServer(confirmField.text)
                }
            }
            AppTextButton { text: qsTr("Cancel"); onClicked: deleteDialog.close() }
        }
    }
}
