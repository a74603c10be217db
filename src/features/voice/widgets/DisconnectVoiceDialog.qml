import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Asks before someone is taken out of voice: closes with true or false.
AppDialog {
    property string name
    title: qsTr("Disconnect from voice")
    Label {
        width: 360
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: qsTr("Disconnect %1 from voice?").arg(name)
        color: Theme.text
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "confirmVoiceDisconnect"; text: qsTr("Disconnect from voice"); color: "#ED4245"; onClicked: ViewRoute.close(true) }
    ]
}
