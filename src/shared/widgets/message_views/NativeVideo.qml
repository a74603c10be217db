import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.MessageViews

// A video attachment, drawn by libmpv into the message: opened paused at its start, with a play
// button and a position bar. Where the scene has no OpenGL (or the engine cannot play) the box
// keeps its place and a tap opens the video in the system's player instead.
Rectangle {
    id: root
    property var attachment
    property AttachmentUrl address

    radius: 8
    color: "black"
    clip: true

    // No address or a file the engine cannot open: the box says so instead of waiting.
    readonly property bool broken: address.failed || video.failed

    Component.onCompleted: address.resolve()

    MpvVideoItem {
        id: video
        anchors.fill: parent
        visible: available && !root.broken
        source: available ? root.address.url : ""
    }

    // Controls over the picture.
    Rectangle {
        visible: video.visible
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
                objectName: "videoPlay"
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
                enabled: video.ready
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
    BusyIndicator {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: video.visible && !video.ready
        running: visible
    }

    Column {
        visible: !video.visible
        anchors.centerIn: parent
        spacing: 8
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            codePoint: root.broken ? Icons.imageOff : Icons.play
            size: root.broken ? 32 : 48
            color: root.broken ? "#72767D" : "white"
        }
        Text {
            objectName: "videoError"
            visible: root.broken
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Could not play this video")
            color: "#DCDDDE"
            font.pixelSize: 12
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width - 24)
            elide: Text.ElideMiddle
            text: root.attachment.filename
            textFormat: Text.PlainText
            color: "#B9BBBE"
            font.pixelSize: 12
        }
        TapHandler {
            enabled: !root.address.failed
            onTapped: MessageViews.openLink(root.address.url)
        }
    }
}
