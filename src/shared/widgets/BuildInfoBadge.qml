import QtQuick
import CorvidHall.Widgets

// The build this window runs, in the window's bottom-right corner: white 9 px monospace text
// (its figures all of one width) on a black box at 70 %, corners 4, 4 px from the right and bottom
// edges.
// It takes no pointer input, so clicks reach what lies under it; pages keep their controls out
// of its corner (see `reservedHeight`). The message composer's place is the one exception: in a
// chat that reaches the window's right edge (no member panel beside it) its field and buttons lie
// in the corner, so the badge then sits 4 px above that place instead; the place registers itself
// with BadgeCorner.
Item {
    id: badge
    anchors.fill: parent
    enabled: false

    // The room a page keeps free at its bottom so that the badge never lies over a control.
    readonly property real reservedHeight: box.height + 8
    // How far the badge is lifted above the bottom edge: the height of the composer place in the
    // corner, or 0.
    property real lift: 0

    // A registered place (BadgeCorner) of this window that is shown and lies under the corner
    // point lifts the badge above its top.
    function updateLift() {
        const win = badge.window
        let next = 0
        for (let i = 0; win && i < BadgeCorner.places.length; ++i) {
            const place = BadgeCorner.places[i]
            if (!place || !place.visible || place.Window.window !== win)
                continue
            const local = place.mapFromItem(null, win.width - 8, win.height - 8)
            if (local.x >= 0 && local.y >= 0 && local.x < place.width && local.y < place.height)
                next = Math.max(next, win.height - place.mapToItem(null, 0, 0).y)
        }
        lift = next
    }

    // Places may register before the badge is in its window.
    readonly property var window: Window.window
    onWindowChanged: updateLift()
    onWidthChanged: updateLift()
    onHeightChanged: updateLift()
    Connections {
        target: badge.window
        function onWidthChanged() { badge.updateLift() }
        function onHeightChanged() { badge.updateLift() }
    }
    Connections {
        target: BadgeCorner
        function onPlacesChanged() { badge.updateLift() }
    }
    // A place moves, resizes or hides when its page's layout changes (a member panel shown).
    Instantiator {
        model: BadgeCorner.places
        delegate: Connections {
            required property var modelData
            target: modelData
            function onXChanged() { badge.updateLift() }
            function onYChanged() { badge.updateLift() }
            function onWidthChanged() { badge.updateLift() }
            function onHeightChanged() { badge.updateLift() }
            function onVisibleChanged() { badge.updateLift() }
        }
    }

    Rectangle {
        id: box
        objectName: "buildInfoBadge"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 4
        anchors.bottomMargin: 4 + badge.lift
        width: label.implicitWidth + 8
        height: label.implicitHeight + 4
        radius: 4
        color: Qt.rgba(0, 0, 0, 0.7)

        Text {
            id: label
            objectName: "buildInfoBadgeText"
            anchors.centerIn: parent
            text: AppBuildInfo.fullDisplayString
            textFormat: Text.PlainText
            color: "white"
            font.family: "monospace"
            font.pixelSize: 9
        }
    }
}
