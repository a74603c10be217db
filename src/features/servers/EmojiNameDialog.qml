import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui

// The new emoji's name and whether the server should cut its background out (not for a GIF):
// closes with { name, removeBackground } or false.
AppDialog {
    id: dialog
    property bool gif: false
    property bool removeBackground: true
    title: qsTr("Name your emoji")
    function confirm() { ViewRoute.close({ name: field.text.trim(), removeBackground: dialog.removeBackground }) }
    Column {
        width: 340
        spacing: 12
        RowLayout {
            width: parent.width
            Label { text: ":"; color: Theme.muted }
            AppTextField {
                id: field
                objectName: "emojiNameField"
                Layout.fillWidth: true
                placeholderText: qsTr("e.g. coolcat")
                Component.onCompleted: forceActiveFocus()
                onAccepted: dialog.confirm()
            }
            Label { text: ":"; color: Theme.muted }
        }
        RowLayout {
            width: parent.width
            Column {
                Layout.fillWidth: true
                Label { textFormat: Text.PlainText; text: qsTr("Remove background"); color: dialog.gif ? Theme.muted : Theme.text }
                Label {
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: qsTr("Creates a transparent cutout. Not available for animated emoji.")
                    color: Theme.muted
                    font.pixelSize: 12
                }
            }
            AppSwitch {
                objectName: "removeBackgroundSwitch"
                enabled: !dialog.gif
                checked: dialog.removeBackground
                onToggled: dialog.removeBackground = checked
            }
        }
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "emojiNameUpload"; text: qsTr("Upload"); onClicked: dialog.confirm() }
    ]
}
