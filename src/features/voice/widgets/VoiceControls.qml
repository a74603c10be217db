import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.VoiceWidgets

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
        anchors.leftMargin: 12
        anchors.right: buttons.left
        anchors.rightMargin: 8
        spacing: 2

        Label {
            objectName: "voiceStatus"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: call.connecting ? qsTr("Connecting…")
                  : !call.connected ? qsTr("Voice disconnected")
                  : call.quality === "excellent" || call.quality === "good" ? qsTr("Voice connection: good")
                  : call.quality === "poor" ? qsTr("Voice connection: fair")
                  : call.quality === "lost" ? qsTr("Voice connection: poor")
                  : qsTr("Voice connection")
            color: call.connecting || call.quality === "poor" ? "#FFB74D"
                   : !call.connected || call.quality === "lost" ? "#ED4245" : "#00E676"
            font.pixelSize: 13
            font.weight: Font.DemiBold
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
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        AppIconButton {
            objectName: "voiceMute"
            visible: call.connected || call.connecting
            codePoint: call.selfMuted ? Icons.micOff : Icons.mic
            iconColor: call.selfMuted ? "#ED4245" : Theme.muted
            toolTip: call.selfMuted ? qsTr("Unmute") : qsTr("Mute")
            onClicked: call.toggleMute()
        }
        AppIconButton {
            objectName: "voiceDeafen"
            visible: call.connected || call.connecting
            codePoint: call.selfDeafened ? Icons.headphoneOff : Icons.headphones
            iconColor: call.selfDeafened ? "#ED4245" : Theme.muted
            toolTip: call.selfDeafened ? qsTr("Undeafen") : qsTr("Deafen")
            onClicked: call.toggleDeafen()
        }
        AppIconButton {
            objectName: "voiceLeave"
            visible: call.connected || call.connecting
            codePoint: Icons.phoneOff
            iconColor: "#ED4245"
            toolTip: qsTr("Disconnect")
            onClicked: call.leave()
        }
        AppIconButton {
            objectName: "voiceDismiss"
            visible: !call.connected && !call.connecting
            codePoint: Icons.x
            toolTip: qsTr("Dismiss")
            onClicked: call.dismissError()
        }
    }
}
