import QtQuick
import CorvidHall.Widgets

// The build this window runs, in the window's bottom-right corner: white 9 px monospace text
// (its figures all of one width) on a black box at 70 %, corners 4, 4 px from the right and bottom
// edges. It takes no pointer input, so clicks reach what lies under it; the window keeps a strip
// of `reservedHeight` free of content along its bottom edge, so nothing lies under it.
Item {
    id: badge
    anchors.fill: parent
    enabled: false

    // The height of the strip along the window's bottom edge that holds the badge: the box and
    // 4 px above and below it.
    readonly property real reservedHeight: box.height + 8

    Rectangle {
        id: box
        objectName: "buildInfoBadge"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 4
        anchors.bottomMargin: 4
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
