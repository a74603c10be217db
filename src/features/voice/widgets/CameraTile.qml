import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.VoiceWidgets

// A person's camera picture filling the tile (cropped to fill; the own camera mirrored) with the
// name in a small pill at the bottom left; a dark tile while no picture has arrived.
Rectangle {
    id: tile
    objectName: "camera_tile_" + userId

    property string userId
    property string name
    property QtObject track
    property bool mirror
    property bool speaking

    radius: Theme.brMd
    color: "#111318"
    clip: true
    border.width: speaking ? 2 : 0
    border.color: "#00E676"

    VideoTrackItem {
        id: video
        anchors.fill: parent
        anchors.margins: tile.border.width
        track: tile.track
        crop: true
        mirror: tile.mirror
    }

    Label {
        anchors.centerIn: parent
        visible: !video.hasFrame
        textFormat: Text.PlainText
        text: tile.name
        color: "#72767D"
        font.pixelSize: 14
    }

    Rectangle {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 4
        width: Math.min(pillText.implicitWidth + 12, tile.width - 8)
        height: pillText.implicitHeight + 6
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.6)
        Label {
            id: pillText
            anchors.centerIn: parent
            width: parent.width - 12
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: tile.name
            font.pixelSize: 11
            color: "#B9BBBE"
        }
    }
}
