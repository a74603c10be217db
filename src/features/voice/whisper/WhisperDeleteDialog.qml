import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Asks before a whisper group is deleted; closes with true only through the red button.
AppDialog {
    title: qsTr("Delete group")
    Label {
        width: 320
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: qsTr("Delete this whisper group?")
        color: Theme.text
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "whisperDeleteConfirm"; text: qsTr("Delete group"); color: "#ED4245"; onClicked: ViewRoute.close(true) }
    ]
}
