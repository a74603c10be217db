import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Servers

// The roles, highest first, beside the editor of the selected one (below 600 px the editor
// takes the place of the list). Arrows move a role up or down.
Item {
    id: tab
    objectName: "rolesTab"

    property string serverId
    readonly property bool wide: width >= 600

    RolesTabModel {
        id: model
        serverId: tab.serverId
    }

    BusyIndicator { anchors.centerIn: parent; running: model.loading; visible: running }
    Label {
        objectName: "rolesLoadError"
        anchors.centerIn: parent
        visible: !model.loading && model.loadError.length > 0
        textFormat: Text.PlainText
        text: model.loadError
        color: Theme.error
    }

    Item {
        id: listPanel
        objectName: "roleListPanel"
        visible: !model.loading && model.loadError.length === 0 && (tab.wide || !model.hasSelection)
        width: tab.wide ? 220 : tab.width
        height: tab.height

        Row {
            id: header
            x: 12
            height: 48
            width: parent.width - 24
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - newRoleButton.width
                text: qsTr("Roles")
                font.bold: true
                color: Theme.text
            }
            ToolButton {
                id: newRoleButton
                objectName: "newRoleButton"
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: qsTr("New Role")
                ToolTip.visible: hovered
                contentItem: Icon { codePoint: Icons.plus; size: 18; color: Theme.text; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: {
                    roleNameField.text = ""
                    createDialog.open()
                }
            }
        }
        ListView {
            id: roleList
            objectName: "roleList"
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
            clip: true
            model: model.roles
            delegate: ItemDelegate {
                id: tile
                required property var modelData
                required property int index
                objectName: "roleTile_" + modelData.name
                width: roleList.width
                height: 40
                highlighted: modelData.roleId === model.selectedRoleId
                onClicked: model.selectedRoleId = modelData.roleId
                background: Rectangle { color: tile.highlighted ? Theme.selection : "transparent" }
                contentItem: Row {
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12; height: 12; radius: 6
                        color: tile.modelData.color.length > 0 ? tile.modelData.color : "grey"
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        width: tile.width - 100
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: tile.modelData.name
                        color: tile.highlighted ? Theme.primary : Theme.text
                        font.weight: tile.highlighted ? Font.DemiBold : Font.Normal
                    }
                    ToolButton {
                        objectName: "moveRoleUp"
                        width: 24; height: 24
                        visible: tile.index > 0
                        contentItem: Icon { codePoint: Icons.chevronDown; rotation: 180; size: 14; color: Theme.muted; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                        onClicked: model.moveRole(tile.index, tile.index - 1)
                    }
                    ToolButton {
                        objectName: "moveRoleDown"
                        width: 24; height: 24
                        visible: tile.index < roleList.count - 1
                        contentItem: Icon { codePoint: Icons.chevronDown; size: 14; color: Theme.muted; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                        onClicked: model.moveRole(tile.index, tile.index + 1)
                    }
                }
            }
        }
    }

    Rectangle {
        visible: tab.wide && listPanel.visible
        x: 220
        width: 1
        height: tab.height
        color: Theme.border
    }

    Item {
        id: editorArea
        visible: !model.loading && model.loadError.length === 0 && (tab.wide || model.hasSelection)
        x: tab.wide ? 221 : 0
        width: tab.width - x
        height: tab.height
        Label {
            anchors.centerIn: parent
            visible: !model.hasSelection
            text: qsTr("Edit Role")
            color: Theme.muted
        }
        ToolButton {
            id: backButton
            visible: !tab.wide && model.hasSelection
            contentItem: Icon { codePoint: Icons.chevronRight; rotation: 180; size: 18; color: Theme.text; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            onClicked: model.selectedRoleId = ""
        }
        Loader {
            anchors { left: parent.left; right: parent.right; top: backButton.visible ? backButton.bottom : parent.top; bottom: parent.bottom }
            active: model.hasSelection
            // A fresh editor for every role.
            sourceComponent: model.hasSelection ? editorComponent : null
            property string roleId: model.selectedRoleId
            onRoleIdChanged: if (active) { active = false; active = true }
        }
    }

    Component {
        id: editorComponent
        RoleEditorPanel {
            serverId: tab.serverId
            roleId: model.selectedRoleId
            onDeleted: model.selectedRoleId = ""
        }
    }

    Dialog {
        id: createDialog
        objectName: "newRoleDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 360
        title: qsTr("New Role")
        AppTextField {
            id: roleNameField
            objectName: "newRoleNameInput"
            width: parent.width
            placeholderText: qsTr("Role name")
            focus: true
            onAccepted: createDialog.accept()
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            padding: 12
            AppButton { objectName: "saveNewRoleButton"; text: qsTr("Save"); onClicked: createDialog.accept() }
            AppTextButton { text: qsTr("Cancel"); onClicked: createDialog.reject() }
        }
        onAccepted: model.createRole(roleNameField.text)
    }
}
