import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A YouTube link of a message text: its thumbnail with a play mark; a tap plays the video inside
// the message (there is no embedded web player here, so the inline player takes it) above a bar
// with the close button.
Item {
    objectName: "videoCard"
    id: root
    property string videoId
    property real maximumWidth: 400
    property bool playing: false

    width: Math.min(400, maximumWidth)
    height: 6 + (playing ? player.height + 32 : 180 + 24)

    Rectangle {
        y: 6
        visible: !root.playing
        width: parent.width
        height: 204
        radius: 8
        color: "#2B2D31"
        clip: true
        Image {
            id: thumb
            width: parent.width
            height: 180
            source: "https://i.ytimg.com/vi/" + root.videoId + "/hqdefault.jpg"
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        Icon {
            anchors.centerIn: thumb
            visible: thumb.status === Image.Error
            codePoint: Icons.imageOff
            size: 36
        }
        Icon { anchors.centerIn: thumb; visible: thumb.status !== Image.Error; codePoint: Icons.play; size: 48; color: "white" }
        Text {
            x: 10
            y: 180 + 5
            text: "youtube.com"
            color: "#72767D"
            font.pixelSize: 11
        }
        TapHandler { onTapped: root.playing = true }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    Rectangle {
        y: 6
        visible: root.playing
        width: parent.width
        height: player.height + 32
        radius: 8
        color: "#2B2D31"
        clip: true
        Loader {
            id: player
            width: parent.width
            height: width * 9 / 16
            active: root.playing
            sourceComponent: InlineYoutube { videoId: root.videoId }
        }
        ToolButton {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 32
            height: 32
            contentItem: Icon { codePoint: Icons.x; size: 16 }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Close player")
            onClicked: root.playing = false
        }
    }
}
