import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Users

// The hover card of a user target (`owner`): the profile card beside the target, kept inside the
// window, below the target where it fits, else above. Made from its file the first time its
// target shows it.
Popup {
    id: card
    objectName: "userHoverCard"

    property Item owner
    modal: false
    focus: false
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

    readonly property rect targetRect: owner ? owner._targetRect : Qt.rect(0, 0, 0, 0)
    readonly property real areaW: parent ? parent.width : 0
    readonly property real areaH: parent ? parent.height : 0
    readonly property real maxW: Math.min(320, Math.max(areaW - 16, 0))
    readonly property real maxH: Math.max(areaH - 16, 0)
    readonly property real w: Math.min(maxW, cardContent.implicitWidth)
    readonly property real h: Math.min(maxH, cardContent.implicitHeight)

    width: w
    height: h
    x: Math.max(8, Math.min(targetRect.x, areaW - w - 8))
    y: {
        const below = targetRect.y + targetRect.height + 6
        if (below + h <= areaH - 8)
            return below
        const above = targetRect.y - 6 - h
        if (above >= 8)
            return above
        return Math.max(8, areaH - h - 8)
    }

    onClosed: owner._overCard = false

    // A raised surface (elevation 8) whose corners follow shape changes.
    background: RaisedSurface {
        objectName: "hoverCardSurface"
        color: "#262B36"
        radius: 12
        Behavior on radius { NumberAnimation { duration: 200 } }
    }

    contentItem: Item {
        HoverHandler {
            onHoveredChanged: card.owner._cardHovered(hovered)
        }
        UserProfileCardContent {
            id: cardContent
            anchors.fill: parent
            actionContext: card.opened ? card.owner.actionContext() : People.strangerContext(card.owner.identity)
            originContext: card.owner
            onCloseRequested: card.owner.hide()
        }
    }
}
