import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.MessageViews

// An image link of a message text: the picture at most 400 × 300, decoded at 800 px wide, with a
// ring while it loads; a picture that does not load leaves a broken-image box for good. A tap
// opens the address in the browser (http and https only).
Item {
    id: root
    property string url
    property real maximumWidth: 400
    readonly property bool failed: image.status === Image.Error

    width: failed ? 200 : Math.min(400, maximumWidth)
    height: 6 + (failed ? 60 : image.status === Image.Ready ? image.paintedHeight : 60)

    Image {
        id: image
        y: 6
        width: parent.width
        height: 300
        visible: status === Image.Ready
        source: root.url
        sourceSize.width: 800
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
        verticalAlignment: Image.AlignTop
        asynchronous: true
        cache: true
        TapHandler { onTapped: MessageViews.openLink(root.url) }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    BusyIndicator {
        y: 6
        width: 40
        height: 40
        visible: image.status === Image.Loading
        running: visible
    }
    Rectangle {
        y: 6
        visible: root.failed
        width: 200
        height: 60
        radius: 8
        color: "#2B2D31"
        Icon { anchors.centerIn: parent; codePoint: Icons.imageOff; size: 28 }
    }
}
