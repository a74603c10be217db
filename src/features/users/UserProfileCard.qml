import QtQuick
import QtQuick.Controls
import CorvidHall.Ui
import CorvidHall.Users

// The profile dialog (showUserProfileCard): the card content on the dialog colour, closed by any
// of its actions.
Pane {
    id: dialog
    objectName: "userProfileCard"

    property var actionContext
    property Item originContext: null

    padding: 0
    implicitWidth: 320
    implicitHeight: content.implicitHeight
    background: Rectangle {
        color: "#262B36"
        radius: 12
    }

    UserProfileCardContent {
        id: content
        anchors.fill: parent
        actionContext: dialog.actionContext
        originContext: dialog.originContext
        onCloseRequested: ViewRoute.close()
    }
}
