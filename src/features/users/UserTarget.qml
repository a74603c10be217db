import QtQuick
import QtQuick.Controls
import CorvidHall.Users
import CorvidHall.Widgets

// Wraps an avatar or name that stands for a person. Hovering it for 600 ms opens
// the hover card (with `hoverCard`), a tap opens it at once, a secondary tap opens the person's
// context menu (with `contextMenu`). The card stays while the pointer is over the target or the
// card, and closes 200 ms after it has left both, on a tap anywhere, or by the card's own close.
//
//   UserTarget {
//       identity: People.fromMember(member)
//       serverId: server.serverId
//       viewerPermissions: myPermissions
//       targetRank: null; viewerRank: null
//       UserAvatar { user: parent.identity; size: 32 }
//   }
Item {
    id: target
    objectName: "userTarget"

    // A UserIdentity (or any record People.identityOf understands).
    property var identity
    property var serverId: null
    property real viewerPermissions: 0
    property var targetRank: null
    property var viewerRank: null
    // Extra menu actions of the creating view, after the built-in ones (not yet offered).
    property var extraActions: []
    property bool hoverCard: true
    property bool contextMenu: true

    default property alias content: holder.data

    readonly property Popup hoverCardPopup: cardPlace.item
    readonly property bool cardShowing: hoverCardPopup !== null && hoverCardPopup.opened
    property bool _overTarget: false
    property bool _overCard: false
    property rect _targetRect: Qt.rect(0, 0, 0, 0)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    function actionContext() {
        return People.context(identity, serverId, viewerPermissions, targetRank, viewerRank)
    }

    function show() {
        openTimer.stop()
        closeTimer.stop()
        if (target.width > 0 || target.height > 0) {
            const p = target.mapToItem(null, 0, 0)
            target._targetRect = Qt.rect(p.x, p.y, target.width, target.height)
        }
        cardPlace.wanted = true
        if (!cardPlace.item.opened)
            cardPlace.item.open()
    }

    function hide() {
        openTimer.stop()
        closeTimer.stop()
        if (cardShowing)
            hoverCardPopup.close()
    }

    function _scheduleClose() {
        closeTimer.restart()
    }

    // The pointer entered or left the card: it stays while the pointer is over it.
    function _cardHovered(hovered) {
        _overCard = hovered
        if (hovered)
            closeTimer.stop()
        else
            _scheduleClose()
    }

    function openMenu(globalX, globalY) {
        hide()
        People.openContextMenu(target, actionContext(), Qt.point(globalX, globalY))
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: target.hoverCard
        // Without a menu of its own the secondary tap goes on to the view underneath (a member
        // row opens its menu there).
        acceptedButtons: target.contextMenu ? Qt.LeftButton | Qt.RightButton : Qt.LeftButton
        cursorShape: Qt.PointingHandCursor
        onEntered: {
            target._overTarget = true
            closeTimer.stop()
            if (target.cardShowing)
                return
            openTimer.restart()
        }
        onExited: {
            target._overTarget = false
            openTimer.stop()
            target._scheduleClose()
        }
        onPressed: function(mouse) {
            if (mouse.button === Qt.RightButton && target.contextMenu) {
                const g = area.mapToItem(null, mouse.x, mouse.y)
                target.openMenu(g.x, g.y)
            }
        }
        onClicked: function(mouse) {
            if (mouse.button === Qt.LeftButton)
                target.show()
        }
    }

    Timer {
        id: openTimer
        interval: 600
        onTriggered: target.show()
    }
    Timer {
        id: closeTimer
        interval: 200
        onTriggered: {
            if (!target._overTarget && !target._overCard)
                target.hide()
        }
    }

    // The card is made from its own file the first time it is needed: a list of targets (a member
    // panel, a message list) would otherwise build a whole profile card per row that is never
    // shown, and a page with targets would load the card's types before its first frame.
    FirstUseLoader {
        id: cardPlace
        source: "UserHoverCard.qml"
        onLoaded: {
            item.owner = target
            item.parent = Qt.binding(function() { return cardPlace.Overlay.overlay })
        }
    }

    Component.onDestruction: {
        openTimer.stop()
        closeTimer.stop()
    }
}
