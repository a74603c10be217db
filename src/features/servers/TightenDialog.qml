import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Asks before a mention rule is restricted: closes with true (Apply) or false.
AppDialog {
    title: qsTr("Tighten permissions?")
    Label {
        width: 360
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: qsTr("This will restrict who can use this mention. Members who previously could mention it may lose that ability immediately.")
        color: Theme.text
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "tightenApply"; text: qsTr("Apply"); onClicked: ViewRoute.close(true) }
    ]
}
