import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Users
import CorvidHall.Friends

// One row of the friends panel in a rounded, slightly tinted box: the avatar (a user target
// with the hover card and the context menu), the name with what the entry is, and its buttons:
// an incoming request Accept and Decline, an outgoing one Cancel, a friend Message, a blocked
// user Unblock.
Rectangle {
    id: tile
    objectName: "friendTile_" + (entry ? entry.userId : "")

    property var entry
    property FriendsModel model
    signal message(string userId)

    height: 52
    radius: 8
    color: Qt.rgba(1, 1, 1, hover.hovered ? 0.06 : 0.03)
    HoverHandler { id: hover }

    function report(error) {
        if (error && error.length > 0)
            Ui.showAppSnackBar(error, undefined, "error")
    }

    UserTarget {
        id: avatar
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 35
        height: 35
        identity: tile.entry ? tile.entry.identity : null
        IdentityAvatar {
            identity: tile.entry ? tile.entry.identity : null
            size: 35
            showPresence: tile.entry && tile.entry.kind === "friend"
            livePresence: true
        }
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Label {
            objectName: "friendName"
            width: parent.width
            text: tile.entry ? tile.entry.displayName : ""
            elide: Text.ElideRight
            color: "#DCDDDE"
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "friendSubtitle"
            text: !tile.entry ? ""
                : tile.entry.kind === "pending" ? (tile.entry.incoming ? "Incoming" : "Outgoing")
                : tile.entry.kind === "blocked" ? qsTr("Blocked")
                : tile.entry.globalHandle
            color: "#8E9297"
            font.pixelSize: 11
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppIconButton {
            objectName: "friendAccept"
            visible: tile.entry && tile.entry.kind === "pending" && tile.entry.incoming
            codePoint: PeopleIcons.check
            iconColor: "#00E676"
            toolTip: qsTr("Accept")
            onClicked: tile.model.accept(tile.entry.userId, tile.report)
        }
        AppIconButton {
            objectName: "friendDecline"
            visible: tile.entry && tile.entry.kind === "pending" && tile.entry.incoming
            codePoint: PeopleIcons.x
            iconColor: "#ED4245"
            toolTip: qsTr("Decline")
            onClicked: tile.model.reject(tile.entry.userId, tile.report)
        }
        AppIconButton {
            objectName: "friendCancel"
            visible: tile.entry && tile.entry.kind === "pending" && !tile.entry.incoming
            codePoint: PeopleIcons.x
            toolTip: qsTr("Cancel")
            onClicked: tile.model.cancel(tile.entry.userId, tile.report)
        }
        AppIconButton {
            objectName: "friendMessage"
            visible: tile.entry && tile.entry.kind === "friend"
            codePoint: PeopleIcons.messageCircle
            toolTip: qsTr("Message")
            onClicked: tile.message(tile.entry.userId)
        }
        AppIconButton {
            objectName: "friendUnblock"
            visible: tile.entry && tile.entry.kind === "blocked"
            codePoint: PeopleIcons.lockOpen
            toolTip: qsTr("Unblock")
            onClicked: tile.model.remove(tile.entry.userId, tile.report)
        }
    }
}
