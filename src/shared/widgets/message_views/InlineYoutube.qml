import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.MessageViews

// The inline player of a YouTube video: its playable stream is looked up (YoutubeStream) and
// played at once by libmpv, black until it opens; when the lookup or the playback fails, the
// 16:9 box says that the video could not be loaded.
Rectangle {
    id: root
    property string videoId
    readonly property bool failed: stream.failed || video.failed || (stream.url.length > 0 && !video.available)

    color: failed ? "#0F1117" : "black"
    radius: 8
    clip: true

    YoutubeStream {
        id: stream
        videoId: root.videoId
    }

    MpvVideoItem {
        id: video
        anchors.fill: parent
        visible: !root.failed
        autoPlay: true
        source: stream.url
    }
    BusyIndicator {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: !root.failed && !video.ready
        running: visible
    }
    Rectangle {
        visible: video.visible && video.ready
        anchors.bottom: parent.bottom
        width: parent.width
        height: 32
        color: "#99000000"
        Row {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 10
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                size: 20
                color: "white"
                codePoint: video.playing ? Icons.pause : Icons.play
                TapHandler { onTapped: video.playing ? video.pause() : video.play() }
            }
            Slider {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20 - 8 - time.width - 8
                from: 0
                to: Math.max(1, video.durationMs)
                value: video.positionMs
                onMoved: video.seek(value)
            }
            Text {
                id: time
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: MessageViews.audioTime(video.positionMs) + " / " + MessageViews.audioTime(video.durationMs)
                color: "#DCDDDE"
                font.pixelSize: 10
            }
        }
    }
    Text {
        objectName: "youtubeFailed"
        visible: root.failed
        anchors.centerIn: parent
        text: qsTr("Could not load this video")
        color: "#B9BBBE"
        font.pixelSize: 12
    }
}
