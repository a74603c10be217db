import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// One role at a time (chips, highest first) with a deny / inherit / allow switch per bit of the
// target's groups, and one save for every role.
Item {
    id: panel
    objectName: "overrideEditorPanel"

    property alias scope: editor.scope
    property alias serverId: editor.serverId
    property alias targetId: editor.targetId
    property alias channelType: editor.channelType
    property alias permissionsVersion: editor.permissionsVersion
    readonly property alias model: editor

    OverrideEditorModel {
        id: editor
        onSaveFinished: function(ok, message) { Ui.showAppSnackBar(message, undefined, ok ? "success" : "error") }
    }
    Component.onCompleted: editor.load()

    BusyIndicator {
        anchors.centerIn: parent
        running: editor.loading
        visible: running
    }
    Label {
        objectName: "overrideLoadFailed"
        anchors.centerIn: parent
        visible: !editor.loading && editor.loadFailed
        textFormat: Text.PlainText
        text: qsTr("Failed to load permissions.")
        color: Theme.error
    }
    Label {
        objectName: "overrideNoRoles"
        anchors.centerIn: parent
        visible: !editor.loading && !editor.loadFailed && editor.roles.length === 0
        textFormat: Text.PlainText
        text: qsTr("Edit Role")
        color: Theme.muted
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !editor.loading && !editor.loadFailed && editor.roles.length > 0
        spacing: 0

        Flow {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            Repeater {
                model: editor.roles
                delegate: AbstractButton {
                    id: chip
                    required property var modelData
                    readonly property bool selected: modelData.roleId === editor.currentRoleId
                    objectName: "roleChip_" + modelData.roleId
                    implicitHeight: 32
                    implicitWidth: chipLabel.implicitWidth + 28
                    onClicked: editor.selectRole(modelData.roleId)
                    background: Rectangle {
                        radius: 16
                        color: chip.selected ? Qt.rgba(0.34, 0.4, 0.95, 0.35) : Theme.surfaceRaised
                        border.width: 1
                        border.color: chip.selected ? Theme.primary : Theme.border
                    }
                    contentItem: Label {
                        id: chipLabel
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        textFormat: Text.PlainText
                        text: chip.modelData.name
                        color: Theme.text
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.dividerColor }
        ListView {
            id: groupList
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: editor.groups
            delegate: Column {
                required property var modelData
                width: groupList.width
                topPadding: 12
                Label {
                    x: 16
                    textFormat: Text.PlainText
                    text: parent.modelData.label
                    color: Theme.muted
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    bottomPadding: 4
                }
                Repeater {
                    model: parent.modelData.rows
                    delegate: PermissionTriStateRow {
                        required property var modelData
                        width: groupList.width
                        label: modelData.label
                        triState: modelData.state
                        enabled: modelData.enabled
                        bit: modelData.bit
                        onChange: function(value) { editor.setTriState(modelData.bit, value) }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.dividerColor }
        BusyButton {
            objectName: "overrideSave"
            Layout.fillWidth: true
            Layout.margins: 16
            text: qsTr("Save")
            busy: editor.saving
            enabled: !editor.saving
            onClicked: editor.save()
        }
    }
}
