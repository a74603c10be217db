import QtQuick

// A 4 px strip between two panes that resizes them: the column-resize pointer, 0xFF262B36 at
// rest and the accent at 40 % while the pointer is over it or it is dragged. `dragged(dx)` for
// each horizontal movement, `dragEnded()` when the drag ends.
Item {
    id: divider

    signal dragged(real dx)
    signal dragEnded()

    readonly property bool active: area.containsMouse || area.pressed

    width: 4

    Rectangle {
        anchors.fill: parent
        color: divider.active ? Qt.rgba(0x7C / 255, 0x4D / 255, 1, 0.4) : "#262B36"
    }

    MouseArea {
        id: area
        objectName: "dividerArea"
        // A little wider than the strip, so it is easy to take.
        anchors.fill: parent
        anchors.leftMargin: -3
        anchors.rightMargin: -3
        hoverEnabled: true
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        property real lastX: 0
        onPressed: function(mouse) { lastX = mapToItem(null, mouse.x, 0).x }
        onPositionChanged: function(mouse) {
            if (!pressed)
                return
            const x = mapToItem(null, mouse.x, 0).x
            const dx = x - lastX
            lastX = x
            if (dx !== 0)
                divider.dragged(dx)
        }
        onReleased: divider.dragEnded()
        onCanceled: divider.dragEnded()
    }
}
