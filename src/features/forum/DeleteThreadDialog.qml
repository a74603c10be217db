import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// The confirmation before a thread goes: closes with true only on "Delete thread".
AppDialog {
    title: qsTr("Delete thread?")
    Label {
        width: 360
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: qsTr("The thread and its comments will be removed.")
        color: Theme.muted
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); textColor: Theme.muted; onClicked: ViewRoute.close(false) },
        AppButton { objectName: "confirmDeleteThread"; text: qsTr("Delete thread"); color: "#ED4245"; onClicked: ViewRoute.close(true) }
    ]
}
