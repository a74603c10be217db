import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.VoiceWidgets
import CorvidHall.SoundboardWidgets

// The own server voice session under the channel sidebar: the channel, how far the connection
// is, mute, deafen and leave; after a failed join or a lost connection, why. It takes no room
// while there is no session.
Rectangle {
    id: controls
    objectName: "voiceControls"

    VoiceCallModel {
        id: call
    }

    readonly property bool shown: call.active
    color: Theme.surfaceRaised
    implicitHeight: shown ? 56 : 0
    height: implicitHeight
    visible: shown
    clip: true

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.border
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: buttons.left
        anchors.rightMargin: 4
        spacing: 2

        Label {
            id: status
            objectName: "voiceStatus"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: call.connecting ? qsTr("Connecting…") : call.connected ? qsTr("Voice connection") : qsTr("Voice disconnected")
            // The quality in words, on hover.
            readonly property string detail: call.quality === "excellent" || call.quality === "good" ? qsTr("Voice connection: good")
                                             : call.quality === "poor" ? qsTr("Voice connection: fair")
                                             : call.quality === "lost" ? qsTr("Voice connection: poor")
                                             : qsTr("Voice connection")
            color: call.connecting || (call.connected && call.quality === "poor") ? "#FFB74D"
                   : !call.connected || call.quality === "lost" ? "#ED4245" : "#00E676"
            font.pixelSize: 12
            font.weight: Font.DemiBold
            HoverHandler {
                id: statusHover
            }
            ToolTip.visible: call.connected && statusHover.hovered
            ToolTip.text: detail
            ToolTip.delay: 500
        }
        Label {
            objectName: "voiceDetail"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: call.error.length > 0 && !call.connected && !call.connecting ? call.error : call.channelName
            color: Theme.textSmall
            font.pixelSize: 12
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        AppIconButton {
            implicitWidth: 30
            objectName: "voiceSoundboard"
            visible: call.connected && call.serverId.length > 0 && call.channelId.length > 0
            codePoint: Icons.eighthNote
            toolTip: qsTr("Soundboard")
            onClicked: SoundboardDialogs.showSoundboardPanel(call.channelId, call.serverId)
        }
        AppIconButton {
            implicitWidth: 30
            objectName: "voiceMute"
            visible: call.connected || call.connecting
            codePoint: call.selfMuted ? Icons.micOff : Icons.mic
            iconColor: call.selfMuted ? "#ED4245" : Theme.muted
            toolTip: call.selfMuted ? qsTr("Unmute") : qsTr("Mute")
            onClicked: call.toggleMute()
        }
        AppIconButton {
            implicitWidth: 30
            objectName: "voiceDeafen"
            visible: call.connected || call.connecting
            codePoint: call.selfDeafened ? Icons.headphoneOff : Icons.headphones
            iconColor: call.selfDeafened ? "#ED4245" : Theme.muted
            toolTip: call.selfDeafened ? qsTr("Undeafen") : qsTr("Deafen")
            onClicked: call.toggleDeafen()
        }
        AppIconButton {
            implicitWidth: 30
            objectName: "voiceLeave"
            visible: call.connected || call.connecting
            codePoint: Icons.phoneOff
            iconColor: "#ED4245"
            toolTip: qsTr("Disconnect")
            onClicked: call.leave()
        }
        AppIconButton {
            implicitWidth: 30
            objectName: "voiceDismiss"
            visible: !call.connected && !call.connecting
            codePoint: Icons.x
            toolTip: qsTr("Dismiss")
            onClicked: call.dismissError()
        }
    }
}
