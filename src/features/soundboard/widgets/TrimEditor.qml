import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.SoundboardWidgets

// Choosing the part of the clip that becomes the sound: for audio a zoomable waveform, for a
// video a track; both with two handles and 100 ms nudges beside the start and end times.
ColumnLayout {
    id: editor

    required property SoundUploadModel upload
    readonly property real span: upload.viewEnd - upload.viewStart

    spacing: 8

    // Zoom: audio with peaks only.
    RowLayout {
        visible: !editor.upload.isVideo
        Layout.alignment: Qt.AlignRight
        spacing: 4
        Label { textFormat: Text.PlainText; text: qsTr("Zoom"); color: Theme.muted; font.pixelSize: 12 }
        Button {
            objectName: "zoomOut"
            flat: true
            implicitWidth: 28
            implicitHeight: 28
            enabled: editor.upload.canZoomOut
            text: "\u2212"
            font.bold: true
            palette.buttonText: enabled ? Theme.primary : "#72767D"
            onClicked: editor.upload.zoomOut()
        }
        Label {
            objectName: "zoomFactor"
            textFormat: Text.PlainText
            text: editor.upload.zoomFactor + "×"
            color: Theme.primary
            font.pixelSize: 12
        }
        AppIconButton {
            objectName: "zoomIn"
            implicitWidth: 28
            implicitHeight: 28
            enabled: editor.upload.canZoomIn
            codePoint: Icons.zoomIn
            iconColor: enabled ? Theme.primary : "#72767D"
            onClicked: editor.upload.zoomIn()
        }
    }

    Item {
        id: wave
        visible: !editor.upload.isVideo
        Layout.fillWidth: true
        Layout.preferredHeight: 96
        clip: true
        WaveformItem {
            objectName: "waveform"
            anchors.fill: parent
            peaks: editor.upload.peaks
            startFraction: editor.upload.startFraction
            endFraction: editor.upload.endFraction
            viewStart: editor.upload.viewStart
            viewEnd: editor.upload.viewEnd
        }
        TrimHandle {
            objectName: "startHandle"
            track: wave
            x: (editor.upload.startFraction - editor.upload.viewStart) / editor.span * wave.width - 6
            onDragged: dx => editor.upload.dragStart(dx, wave.width)
        }
        TrimHandle {
            objectName: "endHandle"
            track: wave
            x: (editor.upload.endFraction - editor.upload.viewStart) / editor.span * wave.width - 6
            onDragged: dx => editor.upload.dragEnd(dx, wave.width)
        }
    }

    // A video's track; there is no zoom on it.
    Rectangle {
        id: videoTrack
        visible: editor.upload.isVideo
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        radius: 6
        color: "#1E2129"
        border.color: Theme.border
        Rectangle {
            x: editor.upload.startFraction * videoTrack.width
            width: Math.max(0, Math.min(videoTrack.width, (editor.upload.endFraction - editor.upload.startFraction) * videoTrack.width))
            height: parent.height
            color: Qt.rgba(0.486, 0.302, 1, 0.25)
        }
        TrimHandle {
            track: videoTrack
            x: editor.upload.startFraction * videoTrack.width - 6
            onDragged: dx => editor.upload.dragStart(dx, videoTrack.width)
        }
        TrimHandle {
            track: videoTrack
            x: editor.upload.endFraction * videoTrack.width - 6
            onDragged: dx => editor.upload.dragEnd(dx, videoTrack.width)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        NudgeButton { objectName: "startMinus"; text: "\u2212"; onClicked: editor.upload.nudgeStart(-1) }
        Label {
            objectName: "startLabel"
            textFormat: Text.PlainText
            text: qsTr("Start") + ": " + editor.upload.startLabel
            color: Theme.text
            font.pixelSize: 12
        }
        NudgeButton { objectName: "startPlus"; text: "+"; onClicked: editor.upload.nudgeStart(1) }
        Item { Layout.fillWidth: true }
        NudgeButton { objectName: "endMinus"; text: "\u2212"; onClicked: editor.upload.nudgeEnd(-1) }
        Label {
            objectName: "endLabel"
            textFormat: Text.PlainText
            text: qsTr("End") + ": " + editor.upload.endLabel
            color: Theme.text
            font.pixelSize: 12
        }
        NudgeButton { objectName: "endPlus"; text: "+"; onClicked: editor.upload.nudgeEnd(1) }
    }

    Label {
        visible: editor.upload.isVideo
        Layout.alignment: Qt.AlignHCenter
        textFormat: Text.PlainText
        text: editor.upload.rangeLabel
        color: Theme.muted
        font.pixelSize: 12
    }

    component NudgeButton: Button {
        flat: true
        implicitWidth: 24
        implicitHeight: 24
        padding: 0
        font.bold: true
        palette.buttonText: Theme.primary
    }
}
