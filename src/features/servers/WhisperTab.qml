import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Servers

// The server's two whisper modes; without Manage Server the switches only show their values.
Flickable {
    id: tab
    objectName: "whisperTab"

    property string serverId

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds

    WhisperTabModel {
        id: model
        serverId: tab.serverId
    }

    Column {
        id: column
        x: 24
        y: 24
        width: Math.max(0, Math.min(560, tab.width - 48))
        spacing: 8

        Label {
            textFormat: Text.PlainText
            text: qsTr("Whisper Features")
            font: Theme.titleMedium.font
            color: Theme.text
        }
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "Control which whisper modes members can use in this server."
            color: Theme.muted
        }
        Item { width: 1; height: 8 }
        Repeater {
            model: [
                { key: "users", title: qsTr("Allow whisper to users") },
                { key: "channel", title: qsTr("Allow whisper to channels") }
            ]
            delegate: ItemDelegate {
                id: switchRow
                required property var modelData
                objectName: "whisperSwitch_" + modelData.key
                width: column.width
                enabled: model.canChange
                readonly property bool value: modelData.key === "users" ? model.usersAllowed : model.channelAllowed
                onClicked: toggle.changeRequested(!value)
                contentItem: Item {
                    implicitHeight: toggle.implicitHeight
                    Label {
                        anchors { left: parent.left; right: toggle.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        textFormat: Text.PlainText
                        text: switchRow.modelData.title
                        wrapMode: Text.Wrap
                        color: switchRow.enabled ? Theme.text : Theme.muted
                    }
                    AppSwitch {
                        id: toggle
                        objectName: "switch"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        enabled: switchRow.enabled
                        value: switchRow.value
                        onChangeRequested: function(wanted) {
                            if (switchRow.modelData.key === "users")
                                model.setUsersAllowed(wanted)
                            else
                                model.setChannelAllowed(wanted)
                        }
                    }
                }
            }
        }
        Label {
            objectName: "whisperNeedsPermission"
            width: parent.width
            visible: !model.canChange
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "You need Manage Server permission to change these settings."
            font: Theme.bodySmall.font
            color: Theme.muted
        }
    }
}
