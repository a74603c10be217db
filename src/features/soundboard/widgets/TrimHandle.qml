import QtQuick
import CorvidHall.Theme

// A 12 px accent bar over the track's height; reports horizontal drags in the track's pixels.
Rectangle {
    id: handle

    required property Item track
    signal dragged(real dx)

    width: 12
    height: track.height
    radius: 3
    color: Theme.primary

    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        cursorShape: Qt.SizeHorCursor
        property real last: 0
        onPressed: mouse => last = mapToItem(handle.track, mouse.x, 0).x
        onPositionChanged: function(mouse) {
            const x = mapToItem(handle.track, mouse.x, 0).x
            handle.dragged(x - last)
            last = x
        }
    }
}
