import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The frame of every public page: a scrollable column, centred, at most 400 wide with a margin
// of 24 on every side, the product wordmark on top.
Item {
    id: page

    default property alias content: column.data
    property real contentSpacing: 16
    property real wordmarkGap: 24

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        id: flick
        objectName: "authScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, frame.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: frame
            width: Math.min(400, flick.width - 48)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.height - implicitHeight) / 2)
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
