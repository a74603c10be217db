import QtQuick
import QtQuick.Controls
import CorvidHall.Friends

// The menu of the own status under the home column's status button.
Menu {
    id: menu
    objectName: "ownStatusMenu"

    property FriendsModel friends
    // The label of a status, as the home column names it.
    property var statusLabel: function(status) { return status }

    Repeater {
        model: ["online", "idle", "dnd", "invisible"]
        delegate: MenuItem {
            required property string modelData
            objectName: "status_" + modelData
            text: menu.statusLabel(modelData)
            onTriggered: menu.friends.setOwnStatus(modelData)
        }
    }
}
