import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.SoundboardWidgets

// Editing a sound's name, emoji and volume. Closes with true after a save; a failed save shows
// why and keeps the edits.
AppDialog {
    id: dialog
    objectName: "soundEditDialog"

    property var sound: ({})
    property string serverId

    title: qsTr("Edit Sound")

    SoundEditModel {
        id: edit
        sound: dialog.sound
        serverId: dialog.serverId
        onSaved: ViewRoute.close(true)
    }

    ColumnLayout {
        width: 360
        spacing: 14

        AppTextField {
            objectName: "soundName"
            Layout.fillWidth: true
            label: qsTr("Name")
            text: edit.name
            onTextEdited: edit.name = text
        }

        RowLayout {
            spacing: 12
            Rectangle {
                objectName: "soundEmoji"
                width: 48
                height: 48
                radius: 8
                color: Theme.inputFill
                Label {
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: edit.emoji
                    font.family: Theme.emojiFontFamily
                    font.pixelSize: 28
                }
                TapHandler {
                    onTapped: ChatSheets.showEmojiPickerOverlay(dialog, function(text) { edit.emoji = text })
                }
            }
            Label {
                textFormat: Text.PlainText
                text: qsTr("Emoji")
                color: Theme.text
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: qsTr("Volume")
                    color: Theme.text
                }
                Label {
                    objectName: "volumeText"
                    textFormat: Text.PlainText
                    text: edit.volumeLabel
                    color: Theme.muted
                }
            }
            Slider {
                objectName: "volumeSlider"
                Layout.fillWidth: true
                from: 0
                to: 2
                stepSize: 0.05
                snapMode: Slider.SnapAlways
                value: edit.volume
                onMoved: edit.volume = value
            }
        }

        Label {
            Layout.fillWidth: true
            visible: edit.error.length > 0
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: edit.error
            color: "#ED4245"
            font.pixelSize: 12
        }
    }

    actions: [
        AppTextButton { text: qsTr("Cancel"); enabled: !edit.saving; onClicked: ViewRoute.close(false) },
        AppButton { objectName: "saveSound"; text: qsTr("Save"); busy: edit.saving; enabled: !edit.saving; onClicked: edit.save() }
    ]
}
