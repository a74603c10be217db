import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.MessageViews

// A voice message: play button, the server's waveform (tap or drag to seek), the times and the
// speed chip (1×, 1.5×, 2×). Nothing is fetched before the first play or seek.
Rectangle {
    id: root
    property var attachment
    property AttachmentUrl address
    property int speedIndex: 0
    readonly property var speeds: [1.0, 1.5, 2.0]
    property real shownPositionMs: playback.positionMs
    property bool playWhenReady: false
    property real pendingSeekMs: -1
    readonly property real durationMs: playback.durationMs > 0 ? playback.durationMs
                                                                : (attachment.durationMs > 0 ? attachment.durationMs : 0)
    readonly property bool failed: playback.failed || address.failed
    readonly property bool loading: address.busy || playback.loading

    objectName: "voiceMessagePlayer"
    width: 320
    height: 44
    radius: 12
    color: Theme.surface

    ClipPlayback {
        id: playback
        attachmentId: root.attachment.attachmentId
        kind: root.attachment.kind
        onPositionChanged: root.shownPositionMs = positionMs
        onStateChanged: {
            if (ready && root.pendingSeekMs >= 0) {
                seek(root.pendingSeekMs)
                root.pendingSeekMs = -1
            }
        }
    }
    Connections {
        target: root.address
        function onResolved(url) { playback.open(url, root.speeds[root.speedIndex], root.playWhenReady) }
        function onFailedToResolve(error) { playback.failLookup(error) }
    }

    function ensurePlayer() {
        if (!playback.ready && !loading && !failed)
            address.resolve()
    }
    function togglePlay() {
        if (failed)
            return
        if (playback.ready)
            playback.playing ? playback.pause() : playback.play()
        else {
            playWhenReady = true
            ensurePlayer()
        }
    }
    function seekToFraction(f) {
        if (durationMs < 1)
            return
        const target = Math.round(durationMs * Math.max(0, Math.min(1, f)))
        shownPositionMs = target
        if (playback.ready)
            playback.seek(target)
        else {
            pendingSeekMs = target
            ensurePlayer()
        }
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 8
        spacing: 8
        Item {
            width: 34
            height: parent.height
            BusyIndicator { anchors.centerIn: parent; width: 26; height: 26; visible: root.loading; running: visible }
            Icon {
                objectName: "voicePlay"
                anchors.centerIn: parent
                visible: !root.loading
                size: 26
                codePoint: playback.playing ? Icons.pause : Icons.play
                color: root.failed ? "#72767D" : "#7C4DFF"
                Accessible.role: Accessible.Button
                Accessible.name: playback.playing ? qsTr("Pause") : qsTr("Play")
            }
            TapHandler { onTapped: root.togglePlay() }
        }
        WaveformBars {
            id: strip
            width: parent.width - 34 - times.width - speed.width - 8 * 3 - 4
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            bars: MessageViews.voiceBars(root.attachment.waveformPeaks || [])
            progress: root.durationMs >= 1 ? root.shownPositionMs / root.durationMs : 0
            TapHandler { onTapped: point => root.seekToFraction(point.position.x / strip.width) }
            DragHandler {
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                onCentroidChanged: if (active) root.seekToFraction(centroid.position.x / strip.width)
            }
        }
        Text {
            id: times
            objectName: "voiceTimes"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: MessageViews.voiceTime(root.shownPositionMs) + " / " + MessageViews.voiceTime(root.durationMs)
            color: "#72767D"
            font.pixelSize: 11
        }
        Rectangle {
            id: speed
            anchors.verticalCenter: parent.verticalCenter
            width: speedText.implicitWidth + 10
            height: 20
            radius: 4
            color: "#1E1F22"
            Text {
                id: speedText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: root.speeds[root.speedIndex] + "×"
                color: "#B9BBBE"
                font.pixelSize: 11
            }
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Playback speed")
            TapHandler {
                onTapped: {
                    root.speedIndex = (root.speedIndex + 1) % 3
                    playback.setRate(root.speeds[root.speedIndex])
                }
            }
        }
    }
}
