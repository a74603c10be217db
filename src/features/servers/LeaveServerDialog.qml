import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// The leave confirmation (its texts are German in both languages); closes with true to leave.
AppDialog {
    property string serverName
    title: "Server verlassen?"
    background: Rectangle { color: "#171A21"; radius: 12 }
    Label {
        width: 360
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: serverName + " verlassen? Du kannst dem Server später wieder beitreten."
    }
    actions: [
        AppTextButton { objectName: "leaveCancel"; text: "Abbrechen"; onClicked: ViewRoute.close(false) },
        AppTextButton { objectName: "leaveConfirm"; text: "Verlassen"; textColor: "#ED4245"; onClicked: ViewRoute.close(true) }
    ]
}
