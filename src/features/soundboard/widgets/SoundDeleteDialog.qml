import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Asks before a sound is removed for good; closes with true only through the red button.
AppDialog {
    title: qsTr("Delete Sound")
    Label {
        width: 340
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: qsTr("This will permanently remove the sound.")
        color: Theme.text
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "confirmDeleteSound"; text: qsTr("Delete"); color: "#ED4245"; onClicked: ViewRoute.close(true) }
    ]
}
