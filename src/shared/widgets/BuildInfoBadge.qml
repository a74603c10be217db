import QtQuick
import QtQuick.Controls
import CorvidHall.Widgets

// The build this window runs, in small muted text at the bottom-right corner; it never takes
// pointer input, so it cannot hide what lies under it.
Item {
    id: badge
    anchors.fill: parent
    enabled: false

    Label {
        objectName: "buildInfoBadgeText"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 4
        text: AppBuildInfo.fullDisplayString
        color: "#72767D"
        opacity: 0.7
        font.pixelSize: 10
    }
}
