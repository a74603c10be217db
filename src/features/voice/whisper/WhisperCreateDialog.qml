import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.VoiceSettings

// Creates a whisper group: a name, people or voice channels (up to five, each once), and the key
// of the slot the group will take, kept here until the group exists. Closes with { name,
// targetType, channelIds, binding } or without a result.
AppDialog {
    id: dialog
    objectName: "whisperCreateDialog"

    property int slot: 1
    property string slotLabel
    // [{ id, name }] of the server's voice channels.
    property var channels: []
    property string targetType: "users"
    property var chosen: []
    property var binding: null

    title: qsTr("Create Group")

    function nameOf(id) {
        for (const c of channels)
            if (c.id === id)
                return c.name
        return id
    }
    function submit() {
        const name = nameField.text.trim()
        if (name.length === 0 || (targetType === "channel" && chosen.length === 0))
            return
        ViewRoute.close({ name: name, targetType: targetType,
                          channelIds: targetType === "channel" ? chosen : [], binding: binding })
    }

    component Chip: AbstractButton {
        id: chip
        property bool selected: false
        implicitWidth: chipLabel.implicitWidth + 28
        implicitHeight: 32
        background: Rectangle {
            radius: 16
            color: chip.selected ? Qt.rgba(0.486, 0.302, 1, 0.18) : "transparent"
            border.color: chip.selected ? "#7C4DFF" : Theme.border
        }
        contentItem: Label {
            id: chipLabel
            textFormat: Text.PlainText
            text: chip.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: chip.selected ? "#B39DFF" : Theme.text
        }
    }

    Column {
        width: 380
        spacing: 12

        AppTextField {
            id: nameField
            objectName: "whisperNameField"
            width: parent.width
            label: qsTr("Group name")
            Component.onCompleted: forceActiveFocus()
            onAccepted: dialog.submit()
        }
        Row {
            spacing: 8
            Chip {
                objectName: "whisperChipUsers"
                text: qsTr("Users")
                selected: dialog.targetType === "users"
                onClicked: dialog.targetType = "users"
            }
            Chip {
                objectName: "whisperChipChannel"
                text: qsTr("Channel")
                selected: dialog.targetType === "channel"
                onClicked: dialog.targetType = "channel"
            }
        }
        Column {
            visible: dialog.targetType === "channel"
            width: parent.width
            spacing: 4
            Repeater {
                model: dialog.chosen
                RowLayout {
                    required property string modelData
                    width: parent.width
                    spacing: 8
                    Icon { codePoint: Icons.volume; size: 16; color: Theme.muted }
                    Label { Layout.fillWidth: true; textFormat: Text.PlainText; elide: Text.ElideRight; text: dialog.nameOf(parent.modelData); color: Theme.text }
                    AppIconButton {
                        implicitWidth: 28
                        implicitHeight: 28
                        codePoint: Icons.x
                        iconSize: 14
                        toolTip: qsTr("Remove")
                        onClicked: dialog.chosen = dialog.chosen.filter(id => id !== parent.modelData)
                    }
                }
            }
            AppDropdown {
                objectName: "whisperChannelDropdown"
                visible: dialog.chosen.length < 5
                width: parent.width
                isExpanded: true
                value: null
                hint: qsTr("Add channel (%1/%2)").arg(dialog.chosen.length).arg(5)
                items: dialog.channels.filter(c => !dialog.chosen.includes(c.id)).map(c => ({ value: c.id, text: c.name }))
                handler: function(id) { if (!dialog.chosen.includes(id) && dialog.chosen.length < 5) dialog.chosen = dialog.chosen.concat([id]) }
            }
        }
        Label {
            textFormat: Text.PlainText
            text: qsTr("PTT KEY")
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.letterSpacing: 1.2
            color: Theme.muted
        }
        KeybindCapture {
            objectName: "whisperCreateKey"
            width: parent.width
            label: dialog.slotLabel
            binding: dialog.binding
            unboundLabel: qsTr("Unbound")
            capturingLabel: qsTr("Press a key…")
            onChangedTo: (b) => dialog.binding = b
        }
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(null) },
        AppButton { objectName: "whisperCreateSubmit"; text: qsTr("Create Group"); onClicked: dialog.submit() }
    ]
}
