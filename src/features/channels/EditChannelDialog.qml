import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Channels

// The channel editor: name, topic or user limit saved together; the voice-message switch and
// the voice-quality controls each saved at once, always showing the saved values.
AppDialog {
    id: dialog

    property var channel
    readonly property var current: edit.channel

    EditChannelModel {
        id: edit
        channel: dialog.channel
        onSaved: ViewRoute.close(true)
    }

    title: qsTr("Edit Channel")

    component QualityLabel: Row {
        property string label
        property string explanation
        spacing: 4
        Label { textFormat: Text.PlainText; text: parent.label; color: Theme.muted; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.info
            size: 14
            color: Theme.muted
            MouseArea { id: tipArea; anchors.fill: parent; hoverEnabled: true }
            ToolTip.visible: tipArea.containsMouse
            ToolTip.text: parent.explanation
        }
    }

    ScrollView {
        width: 360
        implicitHeight: Math.min(content.implicitHeight, 520)
        contentWidth: 360
        Column {
            id: content
            width: 360
            spacing: 8
            Label { text: qsTr("Channel Name"); color: Theme.muted }
            AppTextField {
                id: nameField
                objectName: "editNameField"
                width: parent.width
                enabled: !edit.saving
                text: dialog.channel ? dialog.channel.name : ""
                Component.onCompleted: forceActiveFocus()
            }
            Label { visible: !edit.isVoice; text: qsTr("Topic (optional)"); color: Theme.muted }
            AppTextField {
                id: topicField
                objectName: "editTopicField"
                visible: !edit.isVoice
                width: parent.width
                enabled: !edit.saving
                text: dialog.channel && dialog.channel.topic ? dialog.channel.topic : ""
            }
            Label { visible: edit.isVoice; text: qsTr("Max Users (0 = unlimited)"); color: Theme.muted }
            AppTextField {
                id: limitField
                objectName: "editLimitField"
                visible: edit.isVoice
                width: parent.width
                enabled: !edit.saving
                text: dialog.channel ? String(dialog.channel.userLimit) : "0"
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator { bottom: 0; top: 99999 }
            }

            // Voice quality (voice channels, managers).
            Column {
                visible: edit.isVoice && edit.canManage
                width: parent.width
                spacing: 8
                // The theme's border colour is the dialog's own: the line takes the menus' divider.
                Rectangle { width: parent.width; height: 1; color: Theme.popupMenuDividerColor }
                Item { width: 1; height: 4 }
                Label { text: qsTr("Voice Quality"); color: Theme.text; font.weight: Font.DemiBold }
                QualityLabel {
                    label: qsTr("Voice quality")
                    explanation: qsTr("Higher bitrate means clearer audio but uses more bandwidth.")
                }
                AppDropdown {
                    objectName: "channel_bitrate_dropdown"
                    width: parent.width
                    isExpanded: true
                    items: edit.bitrates.map(function(v) { return { value: v, text: v + " kbps" } })
                    value: dialog.current ? dialog.current.voiceBitrateKbps : 48
                    handler: function(v) { edit.updateVoiceQuality("bitrate", v) }
                }
                Repeater {
                    model: [
                        { key: "stereo", name: "channel_stereo_switch", label: qsTr("Stereo"),
                          explanation: qsTr("Two-channel (left/right) audio. Doubles bandwidth — useful for music, unnecessary for talking.") },
                        { key: "dtx", name: "channel_dtx_switch", label: qsTr("Silence suppression (DTX)"),
                          explanation: qsTr("Discontinuous Transmission — stops sending audio during silence to save bandwidth. Off keeps a constant stream.") },
                        { key: "red", name: "channel_red_switch", label: qsTr("Packet-loss protection (RED)"),
                          explanation: qsTr("Redundant Encoding — sends duplicate audio packets so brief packet loss isn't heard, at the cost of more bandwidth.") }
                    ]
                    Item {
                        required property var modelData
                        width: 360
                        height: 40
                        QualityLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            label: parent.modelData.label
                            explanation: parent.modelData.explanation
                        }
                        AppSwitch {
                            objectName: parent.modelData.name
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            value: dialog.current
                                ? (parent.modelData.key === "stereo" ? dialog.current.voiceStereo
                                   : parent.modelData.key === "dtx" ? dialog.current.voiceDtx : dialog.current.voiceRed)
                                : false
                            onChangeRequested: function(v) { edit.updateVoiceQuality(parent.modelData.key, v) }
                        }
                    }
                }
            }

            // Voice messages (other types, managers).
            Column {
                visible: !edit.isVoice && edit.canManage
                width: parent.width
                spacing: 4
                Item { width: 1; height: 4 }
                Rectangle { width: parent.width; height: 1; color: Theme.popupMenuDividerColor }
                Item { width: 1; height: 4 }
                Item {
                    width: parent.width
                    height: 52
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 64
                        Label { text: qsTr("Allow voice messages"); color: Theme.text }
                        Label {
                            objectName: "voiceMessagesSubtitle"
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: edit.followsServerDefault ? qsTr("Inheriting from server default")
                                                            : qsTr("Overriding the server default for this channel")
                            color: Theme.muted
                            font.pixelSize: 12
                        }
                    }
                    AppSwitch {
                        objectName: "channel_allow_voice_messages_switch"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        value: edit.allowVoiceMessages
                        onChangeRequested: function(v) { edit.updateAllowVoiceMessages(v) }
                    }
                }
            }

            AppTextButton {
                objectName: "channelPermissionsButton"
                text: qsTr("Channel Permissions")
                onClicked: ChannelDialogs.showOverrideEditorDialog("channel", dialog.channel.serverId, dialog.channel.channelId,
                                                                   text, dialog.channel.type, dialog.channel.permissionsVersion)
            }
            Label {
                objectName: "editChannelError"
                visible: edit.error.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: edit.error
                color: "#ED4245"
                font.pixelSize: 12
            }
        }
    }

    actions: [
        AppTextButton { text: qsTr("Cancel"); enabled: !edit.saving; onClicked: ViewRoute.close(false) },
        AppButton {
            objectName: "editChannelSave"
            text: edit.saving ? "" : qsTr("Save")
            enabled: !edit.saving
            onClicked: edit.submit(nameField.text, topicField.text, limitField.text)
            BusyIndicator { anchors.centerIn: parent; width: 20; height: 20; running: edit.saving; visible: running }
        }
    ]
}
