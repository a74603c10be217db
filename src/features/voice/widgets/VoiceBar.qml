import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.VoiceWidgets
import CorvidHall.SoundboardWidgets
import CorvidHall.SoundboardAnimations

// The own server voice session at the foot of the sidebar: the connection's quality, the
// channel's name (a link back to its page), the microphone and whisper indicators, and the
// controls (soundboard, microphone, headset, screen share, camera, camera switch, hang-up). While connecting
// only the indicator, microphone, headset and hang-up show. After a failed join or a lost room a
// short strip says why until dismissed. It takes no room while there is no session.
Rectangle {
    id: bar
    objectName: "voiceBar"

    VoiceCallModel {
        id: call
    }

    // The soundboard's keyboard shortcuts act while the bar is in a session.
    Loader {
        active: bar.live
        sourceComponent: Item {
            SoundboardHotkeyListener {
                objectName: "soundboardHotkeys"
                serverId: call.serverId
                channelId: call.channelId
            }
        }
    }

    readonly property bool live: call.connected || call.connecting
    readonly property bool shown: call.active
    color: "#0F1117"
    implicitHeight: !shown ? 0 : live ? 100 : 56
    height: implicitHeight
    visible: shown
    clip: true

    // The animations of the soundboard clips playing in this voice channel, over the whole window.
    SoundboardAnimationWrapper {
        objectName: "soundboardAnimations"
    }

    // The connection's quality, tested in this order.
    readonly property string qualityTip: call.connecting ? qsTr("Connecting…")
                                       : call.quality === "excellent" || call.quality === "good" ? qsTr("Voice connection: good")
                                       : call.quality === "poor" ? qsTr("Voice connection: fair")
                                       : call.quality === "lost" ? qsTr("Voice connection: poor")
                                       : qsTr("Voice connection")
    readonly property color qualityColour: call.connecting || call.quality === "poor" ? "#FFB74D"
                                         : call.quality === "lost" ? "#ED4245" : "#00E676"

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: Theme.border
    }

    // ---- after a failed join or a lost room ----
    Item {
        anchors.fill: parent
        visible: !bar.live
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.right: dismiss.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                objectName: "voiceStatus"
                textFormat: Text.PlainText
                text: qsTr("Voice disconnected")
                color: "#ED4245"
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "voiceDetail"
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: call.error
                color: Theme.textSmall
                font.pixelSize: 12
            }
        }
        VoiceBarButton {
            id: dismiss
            objectName: "voiceDismiss"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.x
            tip: qsTr("Dismiss")
            active: true
            onClicked: call.dismissError()
        }
    }

    // ---- connecting or connected ----
    Item {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 8
        visible: bar.live

        Column {
            id: left
            anchors.left: parent.left
            anchors.right: right.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Row {
                width: parent.width
                spacing: 6
                Item {
                    id: indicator
                    objectName: "voiceQuality"
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    readonly property string tip: bar.qualityTip
                    // Three bars of rising height: the connection's strength.
                    Row {
                        anchors.bottom: parent.bottom
                        spacing: 2
                        Repeater {
                            model: 3
                            Rectangle {
                                required property int index
                                anchors.bottom: parent.bottom
                                width: 4
                                height: 6 + index * 5
                                radius: 1
                                color: bar.qualityColour
                            }
                        }
                    }
                    HoverHandler {
                        id: qualityHover
                    }
                    ToolTip.visible: qualityHover.hovered
                    ToolTip.text: tip
                }
                Label {
                    objectName: "voiceChannelTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: call.connected && call.listedChannelName.length > 0 && call.serverId.length > 0
                    // Gives way to the indicators when they need the room (never a negative width,
                    // which would draw them over the quality bars).
                    width: Math.max(0, Math.min(implicitWidth, parent.width - 22 - indicators.width - (indicators.width > 0 ? 6 : 0)))
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: call.listedChannelName
                    font.pixelSize: 14
                    font.underline: true
                    color: Theme.text
                    TapHandler {
                        onTapped: call.openChannel()
                    }
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }
                Row {
                    id: indicators
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Label {
                        visible: call.micTestActive
                        text: qsTr("Test mic")
                        color: "#FFB74D"
                        font.pixelSize: 11
                    }
                    Rectangle {
                        visible: call.whisperActive
                        width: whisperRow.implicitWidth + 12
                        height: 20
                        radius: 10
                        color: Qt.rgba(1, 0xB7 / 255, 0x4D / 255, 0.15)
                        border.width: 1
                        border.color: "#FFB74D"
                        Row {
                            id: whisperRow
                            anchors.centerIn: parent
                            spacing: 4
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                codePoint: Icons.mic
                                size: 12
                                color: "#FFB74D"
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Whispering")
                                color: "#FFB74D"
                                font.pixelSize: 11
                            }
                        }
                    }
                    Rectangle {
                        visible: call.incomingWhisper.length > 0
                        width: Math.min(incoming.implicitWidth + 12, 160, Math.max(40, left.width - 22))
                        height: 20
                        radius: 4
                        color: Qt.rgba(1, 0xB7 / 255, 0x4D / 255, 0.08)
                        Label {
                            id: incoming
                            anchors.centerIn: parent
                            width: parent.width - 12
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: call.incomingWhisper
                            color: "#FFB74D"
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }

        Column {
            id: right
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Row {
                anchors.right: parent.right
                VoiceBarButton {
                    objectName: "voiceSoundboard"
                    visible: call.connected && call.serverId.length > 0 && call.channelId.length > 0
                    codePoint: Icons.eighthNote
                    tip: qsTr("Soundboard")
                    active: true
                    onClicked: SoundboardDialogs.showSoundboardPanel(call.channelId, call.serverId)
                }
                VoiceBarButton {
                    objectName: "voiceMute"
                    codePoint: call.selfMuted ? Icons.micOff : Icons.mic
                    tip: call.selfMuted ? qsTr("Unmute") : qsTr("Mute")
                    active: !call.selfMuted
                    onClicked: call.toggleMute()
                }
                VoiceBarButton {
                    objectName: "voiceDeafen"
                    codePoint: call.selfDeafened ? Icons.headphoneOff : Icons.headphones
                    tip: call.selfDeafened ? qsTr("Undeafen") : qsTr("Deafen")
                    active: !call.selfDeafened
                    onClicked: call.toggleDeafen()
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 0
                VoiceBarButton {
                    objectName: "voiceScreenShare"
                    visible: call.connected
                    codePoint: Icons.monitor
                    tip: call.screensharing ? qsTr("Stop sharing") : qsTr("Share Screen")
                    active: call.screensharing
                    onClicked: call.toggleScreenShare()
                }
                VoiceBarButton {
                    objectName: "voiceCamera"
                    visible: call.connected
                    codePoint: Icons.video
                    tip: call.cameraOn ? qsTr("Turn off camera") : qsTr("Turn on camera")
                    active: call.cameraOn
                    onClicked: call.toggleCamera()
                }
                CameraSwitchButton {
                    visible: call.connected && implicitWidth > 0
                }
                VoiceBarHangup {
                    objectName: "voiceLeave"
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: call.leave()
                }
            }
        }
    }
}
