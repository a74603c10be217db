import QtQuick
import CorvidHall.Widgets

// The build this window runs, in the window's bottom-right corner: white 9 px monospace text
// (its figures all of one width) on a black box at 70 %, corners 4, 4 px from the right and bottom
// edges.
// It takes no pointer input, so clicks reach what lies under it; pages keep their controls out
// of its corner (see `reservedHeight`). The message composer's place is the one exception: in a
// chat that reaches the window's right edge (no member panel beside it) its field and buttons lie
// in the corner, so the badge then sits 4 px above that place instead.
Item {
    id: badge
    anchors.fill: parent
    enabled: false

    // The room a page keeps free at its bottom so that the badge never lies over a control.
    readonly property real reservedHeight: box.height + 8
    // How far the badge is lifted above the bottom edge: the height of the composer place in the
    // corner, or 0.
    property real lift: 0

    // The deepest visible item named `name` under the window point, other than the badge.
    function findAt(item, x, y, name) {
        if (item === badge || !item.visible)
            return null
        const local = item.mapFromItem(null, x, y)
        // Items without a size may still hold sized children (plain wrappers); others do not
        // reach the point.
        const sized = item.width > 0 && item.height > 0
        if (sized && (local.x < 0 || local.y < 0 || local.x >= item.width || local.y >= item.height))
            return null
        if (item.objectName === name)
            return item
        return searchChildren(item, x, y, name)
    }
    function searchChildren(item, x, y, name) {
        const kids = item.children
        for (let i = kids.length - 1; i >= 0; --i) {
            const found = findAt(kids[i], x, y, name)
            if (found)
                return found
        }
        return null
    }
    function updateLift() {
        const win = badge.Window.window
        if (!win || !win.contentItem) {
            lift = 0
            return
        }
        const place = findAt(win.contentItem, win.width - 8, win.height - 8, "composerPlace")
        lift = place ? Math.max(0, win.height - place.mapToItem(null, 0, 0).y) : 0
    }

    onWidthChanged: updateLift()
    onHeightChanged: updateLift()
    // Layouts change without the window changing size (a panel shown, a page opened).
    Timer {
        interval: 500
        repeat: true
        running: badge.visible
        triggeredOnStart: true
        onTriggered: badge.updateLift()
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
