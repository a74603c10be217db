import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets

// The frame of every public page: a scrollable column, centred, at most 400 wide with a margin
// of 24 on every side, the product wordmark on top.
//
// Two things keep the form still and clear: the column is centred by its height without the
// panels a screen lists in `transientHeight` (notices that come and go), so what stands above a
// notice never moves; and the bottom of the scroll area and its scroll bar stay clear of the
// build badge in the window's corner, so the badge never lies over a control.
Item {
    id: page

    default property alias content: column.data
    property real contentSpacing: 16
    property real wordmarkGap: 24
    // The height of the shown panels that appear and go with the state (0 when none is shown).
    property real transientHeight: 0
    // Room kept free at the bottom for the build badge (its 4 px inset, its box and a gap).
    readonly property real badgeClearance: 24

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        id: flick
        objectName: "authScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, frame.y + frame.implicitHeight + 24 + page.badgeClearance)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            bottomPadding: page.badgeClearance
        }

        Item {
            id: frame
            width: Math.min(400, flick.width - 48)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.height - page.badgeClearance - (implicitHeight - page.transientHeight)) / 2)
            implicitHeight: wordmark.height + page.wordmarkGap + column.implicitHeight

            AppWordmark {
                id: wordmark
                anchors.horizontalCenter: parent.horizontalCenter
            }

            Column {
                id: column
                y: wordmark.height + page.wordmarkGap
                width: parent.width
                spacing: page.contentSpacing
            }
        }
    }
}
