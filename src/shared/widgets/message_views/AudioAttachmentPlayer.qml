import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.MessageViews

// An audio file: name and volume, a decorative waveform to seek in, play button, position slider
// and times. The player is prepared when the view is made.
Rectangle {
    id: root
    property var attachment
    property AttachmentUrl address
    property real windowWidth: 1200
    property real volume: 1.0
    property var peaks: MessageViews.audioBars(attachment.attachmentId)
    readonly property real progress: playback.durationMs >= 1 ? Math.min(1, playback.positionMs / playback.durationMs) : 0
    readonly property bool failed: playback.failed

    objectName: "audioPlayer"
    width: Math.max(280, Math.min(520, windowWidth * 0.55))
    height: playback.ready ? content.implicitHeight + 20 : 48
    radius: 8
    color: Theme.surface
    border.color: Theme.border

    ClipPlayback {
        id: playback
        attachmentId: root.attachment.attachmentId
        kind: root.attachment.kind
    }
    Connections {
        target: root.address
        function onResolved(url) {
            playback.open(url)
            root.peaks = MessageViews.audioBars(url)
        }
        function onFailedToResolve(error) { playback.failLookup(error) }
    }
    Component.onCompleted: address.resolve()

    BusyIndicator {
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: !playback.ready && !root.failed
        running: visible
    }
    Row {
        visible: root.failed
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Icon { codePoint: Icons.alertCircle; size: 18; color: "#ED4245" }
        Text { text: "Could not load audio"; color: "#ED4245"; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
    }

    Column {
        id: content
        visible: playback.ready
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 6
        Row {
            width: parent.width
            spacing: 6
            Icon { codePoint: Icons.fileAudio; size: 18; color: "#7C4DFF"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                width: parent.width - 18 - 16 - 64 - 18
                anchors.verticalCenter: parent.verticalCenter
                text: root.attachment.filename
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.text
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                size: 16
                codePoint: root.volume === 0 ? Icons.volumeX : root.volume < 0.5 ? Icons.volume1 : Icons.volume2
            }
            Slider {
                width: 64
                height: 20
                from: 0
                to: 1
                value: root.volume
                padding: 0
                onMoved: {
                    root.volume = value
                    playback.setVolume(value)
                }
            }
        }
        WaveformBars {
            id: strip
            width: parent.width
            height: 40
            audioStyle: true
            bars: root.peaks
            progress: root.progress
            TapHandler {
                onTapped: point => {
                    if (playback.durationMs >= 1)
                        playback.seek(Math.round(Math.max(0, Math.min(1, point.position.x / strip.width)) * playback.durationMs))
                }
            }
        }
        Row {
            width: parent.width
            spacing: 6
            Rectangle {
                width: 30
                height: 30
                radius: 15
                color: "#7C4DFF"
                Icon { anchors.centerIn: parent; size: 16; color: "white"; codePoint: playback.playing ? Icons.pause : Icons.play }
                TapHandler { onTapped: playback.playing ? playback.pause() : playback.play() }
            }
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: MessageViews.audioTime(playback.positionMs); color: "#72767D"; font.pixelSize: 10 }
            Slider {
                width: parent.width - 30 - 2 * 40 - 18
                anchors.verticalCenter: parent.verticalCenter
                from: 0
                to: 1
                value: root.progress
                onMoved: playback.seek(Math.round(value * playback.durationMs))
            }
            Text { textFormat: Text.PlainText; objectName: "audioDuration"; anchors.verticalCenter: parent.verticalCenter; text: MessageViews.audioTime(playback.durationMs); color: "#72767D"; font.pixelSize: 10 }
        }
    }
}
