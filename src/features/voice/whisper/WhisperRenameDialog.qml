import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Renames a whisper group: closes with the trimmed name, or without a result when it is empty.
AppDialog {
    property string name
    title: qsTr("Rename group")

    function save() {
        const trimmed = field.text.trim()
        ViewRoute.close(trimmed.length > 0 ? trimmed : null)
    }

    AppTextField {
        id: field
        objectName: "whisperRenameField"
        width: 320
        text: name
        Component.onCompleted: forceActiveFocus()
        onAccepted: save()
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(null) },
        AppButton { objectName: "whisperRenameSave"; text: qsTr("Save"); onClicked: save() }
    ]
}
