import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Friends

// The menu of the own status under the home column's status button, in the look of the house's
// menus: their colour and corners, each status with its dot.
Menu {
    id: menu
    objectName: "ownStatusMenu"

    property FriendsModel friends
    // The label of a status, as the home column names it.
    property var statusLabel: function(status) { return status }

    background: RaisedSurface {
        implicitWidth: 200
    }

    Repeater {
        model: [{ status: "online", dot: "#00E676" }, { status: "idle", dot: "#FFB74D" },
                { status: "dnd", dot: "#ED4245" }, { status: "invisible", dot: "#747F8D" }]
        delegate: MenuRouteItem {
            required property var modelData
            objectName: "status_" + modelData.status
            text: menu.statusLabel(modelData.status)
            dotColor: modelData.dot
            onTriggered: menu.friends.setOwnStatus(modelData.status)
        }
    }
}
