import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Chat

// The voice message bar in place of the composer's input row. It asks for the microphone and
// records at once: Discard, the level dot, the time recorded, the time left and Stop; after a
// stop (by the user or at maxMs) the preview with play/pause, Re-record, Discard and Send.
// `finished` asks the composer for its text input again; the sending goes on without the bar.
//
//   VoiceMessageBar { serverId: …; channelId: …; isDm: false; maxMs: 60000
//                     onFinished: function(sent) { composer.voiceMode = false } }
Item {
    id: bar
    objectName: "voiceMessageBar"

    property string serverId
    property string channelId
    property bool isDm: false
    property int maxMs: 60000
    // The composer model the bar stands in for (its rolls reveal the recording's emoji).
    property ChatComposerModel composer: null

    signal finished(bool sent)

    readonly property bool previewing: voice.phase === "preview"

    // Nothing shows while the microphone is asked for: a refusal never shows the bar.
    visible: voice.phase !== "asking"
    implicitHeight: previewing ? 92 : 48

    VoiceMessageBarModel {
        id: voice
        serverId: bar.serverId
        channelId: bar.channelId
        isDm: bar.isDm
        maxMs: bar.maxMs
        composer: bar.composer
        onFinished: function(sent) { bar.finished(sent) }
    }

    Component.onCompleted: voice.begin()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.inputFill
    }

    // Recording.
    Item {
        anchors.fill: parent
        visible: !bar.previewing

        AppIconButton {
            id: discardButton
            objectName: "voice_cancel_button"
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.x
            toolTip: qsTr("Discard")
            Accessible.name: qsTr("Discard")
            onClicked: voice.cancel()
        }
        Item {
            id: dotBox
            anchors.left: discardButton.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            Rectangle {
                objectName: "voice_level_dot"
                anchors.centerIn: parent
                width: 12 + 6 * voice.pulse
                height: width
                radius: width / 2
                color: "#ED4245"
            }
        }
        Label {
            objectName: "voice_elapsed"
            anchors.left: dotBox.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: voice.elapsedText
            font.pixelSize: 14
            color: Theme.text
        }
        Label {
            objectName: "voice_remaining"
            anchors.right: stopButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: voice.remainingText
            font.pixelSize: 14
            color: voice.remainingUrgent ? "#ED4245" : Theme.muted
        }
        AbstractButton {
            id: stopButton
            objectName: "voice_stop_button"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            enabled: voice.phase === "recording"
            hoverEnabled: true
            Accessible.name: qsTr("Stop")
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: qsTr("Stop")
            onClicked: voice.stop()
            background: Rectangle {
                radius: 18
                color: "#7C4DFF"
                opacity: stopButton.enabled ? (stopButton.hovered ? 0.85 : 1) : 0.38
            }
            contentItem: Item {
                Rectangle {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    radius: 2
                    color: "white"
                }
            }
        }
    }

    // Preview.
    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6
        visible: bar.previewing

        Item {
            width: parent.width
            height: 32
            AbstractButton {
                id: playButton
                objectName: "voice_preview_play"
                width: 32
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: voice.playing ? qsTr("Pause") : qsTr("Play")
                onClicked: voice.togglePreview()
                contentItem: Icon {
                    codePoint: voice.playing ? Icons.pause : Icons.play
                    size: 28
                    color: "#7C4DFF"
                }
                background: Item {}
            }
            Rectangle {
                anchors.left: playButton.right
                anchors.leftMargin: 10
                anchors.right: lengthLabel.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.12)
                Rectangle {
                    width: parent.width * voice.progress
                    height: parent.height
                    radius: 2
                    color: "#7C4DFF"
                }
            }
            Label {
                id: lengthLabel
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: voice.durationText
                font.pixelSize: 12
                color: Theme.muted
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppTextButton {
                objectName: "voice_rerecord_button"
                text: qsTr("Re-record")
                onClicked: voice.reRecord()
            }
            AppTextButton {
                objectName: "voice_discard_button"
                text: qsTr("Discard")
                onClicked: voice.cancel()
            }
            AppButton {
                objectName: "voice_send_button"
                text: qsTr("Send")
                // The same case as Re-record and Discard beside it.
                font.capitalization: Font.MixedCase
                onClicked: voice.send()
            }
        }
    }
}
