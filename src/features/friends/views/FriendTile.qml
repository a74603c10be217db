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
    property FriendsModel store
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
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "#DCDDDE"
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "friendSubtitle"
            textFormat: Text.PlainText
            text: !tile.entry ? ""
                : tile.entry.kind === "pending" ? (tile.entry.incoming ? "Incoming" : "Outgoing")
                : tile.entry.kind === "blocked" ? qsTr("Blocked")
                : tile.entry.globalHandle
            color: "#8E9297"
            font.pixelSize: 11
        }
    }
    // Only the buttons of the entry's kind are made: a list of friends shows one per row.
    readonly property var actions: !entry ? []
        : entry.kind === "pending" && entry.incoming ? [
            { name: "friendAccept", codePoint: PeopleIcons.check, color: "#00E676", tip: qsTr("Accept"),
              run: function() { tile.store.accept(tile.entry.userId, tile.report) } },
            { name: "friendDecline", codePoint: PeopleIcons.x, color: "#ED4245", tip: qsTr("Decline"),
              run: function() { tile.store.reject(tile.entry.userId, tile.report) } }]
        : entry.kind === "pending" ? [
            { name: "friendCancel", codePoint: PeopleIcons.x, color: "", tip: qsTr("Cancel"),
              run: function() { tile.store.cancel(tile.entry.userId, tile.report) } }]
        : entry.kind === "friend" ? [
            { name: "friendMessage", codePoint: PeopleIcons.messageCircle, color: "", tip: qsTr("Message"),
              run: function() { tile.message(tile.entry.userId) } }]
        : entry.kind === "blocked" ? [
            { name: "friendUnblock", codePoint: PeopleIcons.lockOpen, color: "", tip: qsTr("Unblock"),
              run: function() { tile.store.remove(tile.entry.userId, tile.report) } }]
        : []

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Repeater {
            model: tile.actions
            AppIconButton {
                required property var modelData
                objectName: modelData.name
                codePoint: modelData.codePoint
                iconColor: modelData.color.length > 0 ? modelData.color : Theme.muted
                toolTip: modelData.tip
                onClicked: modelData.run()
            }
        }
    }
}
