import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Ui

// The confirmation of remove_friend, block, kick and ban (and of leaving a group, whose button
// says so): Cancel closes with false, the confirming button with true (red when destructive, else
// the accent purple); any other dismissal counts as false.
AppDialog {
    id: dialog
    objectName: "userActionConfirm"

    property string message
    property bool destructive: false
    property string confirmText: qsTr("Confirm")

    background: Rectangle {
        color: "#262B36"
        radius: 12
    }

    Label {
        width: Math.min(420, implicitWidth)
        textFormat: Text.PlainText
        text: dialog.message
        wrapMode: Text.Wrap
        color: "#DCDDDE"
    }

    actions: [
        AppTextButton {
            objectName: "confirmCancel"
            text: qsTr("Cancel")
            onClicked: ViewRoute.close(false)
        },
        AppButton {
            objectName: "confirmConfirm"
            text: dialog.confirmText
            color: dialog.destructive ? "#ED4245" : "#7C4DFF"
            onClicked: ViewRoute.close(true)
        }
    ]
}
