import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.VoiceSettings
import CorvidHall.VoiceWhisper

// The "Whisper" page of the server profile: the user's whisper groups of this server in slot
// order with "New Group", and one opened group with its push-to-talk key, its people or voice
// channels, rename and delete.
Item {
    id: panel
    objectName: "whisperGroupsPanel"

    property string serverId

    WhisperGroupsPanelModel {
        id: model
        serverId: panel.serverId
    }

    function rowsOf(list) {
        const out = []
        for (let i = 0; i < list.count; ++i)
            out.push({ id: list.get(i, "id"), name: list.get(i, "name") })
        return out
    }

    function startCreate() {
        const slot = model.beginCreate()
        if (slot === 0)
            return
        Ui.showAppDialog(Qt.resolvedUrl("WhisperCreateDialog.qml"), {
            slot: slot,
            slotLabel: model.slotLabel(slot),
            channels: rowsOf(model.voiceChannels)
        }).then(function(result) {
            if (result && panel && model)
                model.create(result.name, result.targetType, result.channelIds, result.binding, slot)
        })
    }

    // ---- list ----
    Flickable {
        id: listView
        anchors.fill: parent
        visible: model.selectedGroupId.length === 0
        contentHeight: listColumn.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: listColumn
            x: 24
            y: 24
            width: listView.width - 48
            spacing: 8

            Label {
                textFormat: Text.PlainText
                text: qsTr("Whisper Groups")
                font: Theme.headlineMedium.font
                color: Theme.headlineMedium.color
            }
            Rectangle { width: parent.width; height: 1; color: Theme.dividerColor }

            Rectangle {
                objectName: "whisperErrorBanner"
                visible: model.errorText.length > 0
                width: parent.width
                height: errorRow.implicitHeight + 16
                radius: Theme.brSm
                color: Qt.rgba(0.93, 0.26, 0.27, 0.14)
                border.color: Qt.rgba(0.93, 0.26, 0.27, 0.5)
                RowLayout {
                    id: errorRow
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 8
                    Icon { codePoint: Icons.alertCircle; size: 18; color: "#ED4245" }
                    Label {
                        objectName: "whisperErrorText"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        text: model.errorText
                        color: Theme.text
                    }
                    AppIconButton {
                        implicitWidth: 28
                        implicitHeight: 28
                        codePoint: Icons.x
                        iconSize: 14
                        toolTip: qsTr("Close")
                        onClicked: model.clearError()
                    }
                }
            }

            EmptyState {
                objectName: "whisperEmpty"
                visible: model.groups.count === 0
                width: parent.width
                height: 200
                codePoint: Icons.users
                title: qsTr("No whisper groups yet. Create one to get started.")
            }

            Repeater {
                model: model.groups
                ItemDelegate {
                    id: tile
                    required property string groupId
                    required property string name
                    required property string targetType
                    required property int slot
                    objectName: "whisperGroupTile_" + slot
                    width: listColumn.width
                    height: 56
                    background: Rectangle {
                        radius: Theme.brSm
                        color: tile.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        Icon {
                            codePoint: tile.targetType === "channel" ? Icons.volume : Icons.users
                            size: 20
                            color: Theme.muted
                        }
                        Column {
                            Layout.fillWidth: true
                            Label {
                                width: parent.width
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                text: tile.name
                                color: Theme.text
                                font: Theme.bodyMedium.font
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: tile.targetType === "channel" ? qsTr("Channel") : qsTr("Users")
                                color: Theme.muted
                                font: Theme.bodySmall.font
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: qsTr("PTT %1").arg(tile.slot)
                            color: Theme.muted
                            font: Theme.bodySmall.font
                        }
                        Icon { codePoint: Icons.chevronRight; size: 18; color: Theme.muted }
                    }
                    onClicked: model.select(groupId)
                }
            }

            WhisperIconTextButton {
                objectName: "whisperNewGroup"
                visible: model.canCreate
                codePoint: Icons.plus
                text: qsTr("New Group")
                onClicked: panel.startCreate()
            }
        }
    }

    // ---- one group ----
    // Made afresh (pickers closed) each time a group is opened from the list.
    Loader {
        anchors.fill: parent
        active: model.selectedGroupId.length > 0
        sourceComponent: detail
    }

    Component {
        id: detail
        WhisperGroupDetail { groups: model }
    }
}
