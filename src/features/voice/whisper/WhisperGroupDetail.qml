import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.VoiceSettings
import CorvidHall.VoiceWhisper

// One whisper group: back, rename and its name; the push-to-talk key of its slot; its people or
// voice channels with a picker to add one (a second tap while an add is running adds no one);
// and the red "Delete group".
Flickable {
    id: page
    objectName: "whisperGroupDetail"

    required property WhisperGroupsPanelModel groups
    property bool picking: false
    readonly property bool toChannel: groups.selectedTargetType === "channel"
    readonly property int slot: groups.selectedSlot

    contentHeight: column.implicitHeight + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    component SectionHeader: Label {
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 1.2
        font.capitalization: Font.AllUppercase
        color: Theme.muted
    }

    Column {
        id: column
        x: 24
        y: 16
        width: page.width - 48
        spacing: 10

        RowLayout {
            width: parent.width
            spacing: 4
            AppIconButton {
                objectName: "whisperBack"
                codePoint: Icons.arrowLeft
                toolTip: qsTr("Back")
                onClicked: page.groups.back()
            }
            AppIconButton {
                objectName: "whisperRename"
                codePoint: Icons.pencil
                toolTip: qsTr("Rename group")
                onClicked: Ui.showAppDialog(Qt.resolvedUrl("WhisperRenameDialog.qml"), { name: page.groups.selectedName })
                    .then(function(name) { if (name && page && page.groups) page.groups.rename(name) })
            }
            Label {
                objectName: "whisperGroupName"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                elide: Text.ElideRight
                text: page.groups.selectedName
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
        }
        Rectangle { width: parent.width; height: 1; color: Theme.dividerColor }

        SectionHeader { text: qsTr("PTT KEY") }
        KeybindCapture {
            objectName: "whisperKeyCapture"
            visible: page.slot >= 1 && page.slot <= 5
            width: parent.width
            label: page.groups.slotLabel(page.slot)
            binding: { page.groups.selectedGroupId; return page.groups.slotBinding(page.slot) }
            unboundLabel: qsTr("Unbound")
            capturingLabel: qsTr("Press a key…")
            onChangedTo: (b) => page.groups.setSlotBinding(page.slot, b)
        }
        Label {
            objectName: "whisperNoKeyNote"
            visible: page.slot > 5
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: qsTr("Whisper keys can be set for the first five groups.")
            color: Theme.muted
            font: Theme.bodySmall.font
        }

        SectionHeader { text: page.toChannel ? qsTr("Channel") : qsTr("Users") }

        Label {
            visible: page.groups.targets.count === 0 && !page.picking
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.muted
            text: page.toChannel ? qsTr("No channels. Add up to 5 voice channels.")
                                 : qsTr("No members. Add users to this group.")
        }

        Repeater {
            model: page.groups.targets
            RowLayout {
                required property string id
                required property string name
                width: column.width
                spacing: 10
                Icon { codePoint: page.toChannel ? Icons.volume : Icons.user; size: 18; color: Theme.muted }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    text: parent.name
                    color: Theme.text
                }
                AppIconButton {
                    objectName: "whisperRemove_" + parent.id
                    codePoint: Icons.x
                    iconSize: 16
                    toolTip: qsTr("Remove")
                    onClicked: page.groups.removeTarget(parent.id)
                }
            }
        }

        Rectangle {
            objectName: "whisperPicker"
            visible: page.picking
            width: parent.width
            height: pickerColumn.implicitHeight + 16
            radius: Theme.brSm
            color: Qt.rgba(0, 0, 0, 0.25)
            border.color: Theme.border
            Column {
                id: pickerColumn
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 2
                RowLayout {
                    width: parent.width
                    Label {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: page.toChannel ? qsTr("Select channel") : qsTr("Select member")
                        color: Theme.text
                        font: Theme.bodySmall.font
                    }
                    AppIconButton {
                        implicitWidth: 28
                        implicitHeight: 28
                        codePoint: Icons.x
                        iconSize: 14
                        toolTip: qsTr("Close")
                        onClicked: page.picking = false
                    }
                }
                Label {
                    visible: !page.toChannel && page.groups.memberChoices.count === 0
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: qsTr("All server members are already in this group.")
                    color: Theme.muted
                }
                Repeater {
                    model: page.toChannel ? page.groups.channelChoices : page.groups.memberChoices
                    ItemDelegate {
                        required property string id
                        required property string name
                        objectName: "whisperChoice_" + id
                        width: pickerColumn.width
                        height: 36
                        contentItem: Label { textFormat: Text.PlainText; elide: Text.ElideRight; text: parent.name; color: Theme.text; verticalAlignment: Text.AlignVCenter }
                        onClicked: {
                            if (page.groups.busy)
                                return
                            page.picking = false
                            page.groups.addTarget(id)
                        }
                    }
                }
            }
        }

        WhisperIconTextButton {
            objectName: "whisperAddTarget"
            visible: !page.picking && (page.toChannel ? page.groups.targets.count < 5 : page.groups.targets.count < 10)
            enabled: !page.groups.busy
            codePoint: Icons.plus
            text: page.toChannel ? qsTr("Add channel") : qsTr("Add user")
            onClicked: page.picking = true
        }

        Item { width: 1; height: 12 }
        WhisperIconTextButton {
            objectName: "whisperDelete"
            anchors.horizontalCenter: parent.horizontalCenter
            codePoint: Icons.trash2
            textColor: "#ED4245"
            text: qsTr("Delete group")
            onClicked: Ui.showAppDialog(Qt.resolvedUrl("WhisperDeleteDialog.qml")).then(function(yes) {
                if (yes === true && page && page.groups)
                    page.groups.deleteSelected()
            })
        }
    }
}
