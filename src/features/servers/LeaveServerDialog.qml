import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// The leave confirmation; closes with true to leave.
AppDialog {
    property string serverName
    title: qsTr("Leave server?")
    background: Rectangle { color: "#171A21"; radius: 12 }
    Label {
        width: 360
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: qsTr("Leave %1? You can rejoin the server later.").arg(serverName)
    }
    actions: [
        AppTextButton { objectName: "leaveCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppTextButton { objectName: "leaveConfirm"; text: qsTr("Leave"); textColor: "#ED4245"; onClicked: ViewRoute.close(true) }
    ]
}
