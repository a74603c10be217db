import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Servers

// One role's name, colour, mention switch and permission bits, sent with one save; boxes of bits
// the viewer may not hand out are greyed. The base role cannot be deleted.
Flickable {
    id: panel
    objectName: "roleEditorPanel"

    property string serverId
    property string roleId
    signal deleted()

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    RoleEditorModel {
        id: editor
        serverId: panel.serverId
        roleId: panel.roleId
        onDeleted: panel.deleted()
    }

    Column {
        id: column
        x: 24
        y: 24
        width: Math.max(0, Math.min(560, panel.width - 48))
        spacing: 10

        FieldCaption { text: qsTr("ROLE NAME") }
        AppTextField {
            id: nameField
            objectName: "roleNameInput"
            width: parent.width
            maximumLength: 100
            Component.onCompleted: text = editor.name
        }
        FieldCaption { text: qsTr("Color") }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: editor.presetColors()
                delegate: Rectangle {
                    required property var modelData
                    objectName: "colorPreset_" + modelData
                    width: 28; height: 28; radius: 14
                    color: "#" + ("000000" + Number(modelData).toString(16)).slice(-6)
                    border.width: !editor.customColor && editor.color === modelData ? 3 : 0
                    border.color: "white"
                    TapHandler { onTapped: editor.choosePreset(parent.modelData) }
                }
            }
            Rectangle {
                objectName: "customColorSwatch"
                width: 28; height: 28; radius: 14
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#E74C3C" }
                    GradientStop { position: 0.5; color: "#2ECC71" }
                    GradientStop { position: 1; color: "#3498DB" }
                }
                border.width: editor.customColor ? 3 : 0
                border.color: "white"
                TapHandler { onTapped: editor.chooseCustom() }
            }
        }
        Row {
            visible: editor.customColor
            spacing: 8
            Label { anchors.verticalCenter: parent.verticalCenter; text: "#"; color: Theme.text }
            AppTextField {
                objectName: "roleHexInput"
                width: 120
                maximumLength: 6
                Component.onCompleted: text = editor.hexText
                onTextEdited: editor.setHexText(text)
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: editor.color > 0
                width: 20; height: 20; radius: 10
                color: "#" + editor.hexText
            }
        }
        Switch {
            objectName: "mentionableSwitch"
            text: qsTr("Allow anyone to mention this role")
            checked: editor.mentionable
            onToggled: editor.mentionable = checked
        }
        Repeater {
            model: editor.groups
            delegate: Column {
                required property var modelData
                width: column.width
                FieldCaption { text: parent.modelData.label }
                Repeater {
                    model: parent.modelData.entries
                    delegate: CheckBox {
                        required property var modelData
                        objectName: "permission_" + modelData.bit
                        text: modelData.label
                        checked: modelData.checked
                        enabled: modelData.editable
                        onToggled: editor.togglePermission(modelData.bit, checked)
                    }
                }
            }
        }
        AppButton {
            objectName: "saveRoleButton"
            width: parent.width
            enabled: !editor.saving
            text: editor.saving ? "" : qsTr("Save Changes")
            onClicked: editor.save(nameField.text)
            BusyIndicator { anchors.centerIn: parent; width: 20; height: 20; running: editor.saving; visible: running }
        }
        AppTextButton {
            objectName: "deleteRoleButton"
            visible: !editor.isBase
            width: parent.width
            text: qsTr("Delete Role")
            onClicked: confirmDelete.open()
        }
    }

    Dialog {
        id: confirmDelete
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: qsTr("Delete Role")
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            padding: 12
            AppButton {
                objectName: "confirmDeleteRoleButton"
                color: Theme.error
                text: qsTr("Delete")
                onClicked: { confirmDelete.close(); editor.deleteRole() }
            }
            AppTextButton { text: qsTr("Cancel"); onClicked: confirmDelete.close() }
        }
    }
}
