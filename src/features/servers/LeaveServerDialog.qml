import QtQuick
import QtQuick.Controls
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
        Button { objectName: "leaveCancel"; text: "Abbrechen"; flat: true; onClicked: ViewRoute.close(false) },
        Button {
            objectName: "leaveConfirm"
            text: "Verlassen"
            flat: true
            contentItem: Label { text: parent.text; color: "#ED4245"; font.weight: Font.DemiBold; horizontalAlignment: Text.AlignHCenter }
            onClicked: ViewRoute.close(true)
        }
    ]
}
