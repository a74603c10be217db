import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// A delete confirmation with a red Delete: closes with true or false.
AppDialog {
    property string body
    Label {
        width: 360
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: body
        color: Theme.text
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "confirmDelete"; text: qsTr("Delete"); color: "#ED4245"; onClicked: ViewRoute.close(true) }
    ]
}
