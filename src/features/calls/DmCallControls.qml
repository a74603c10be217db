import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Calls

// The own switches of the running direct-message call, left to right: camera (and the next
// camera while it is on), screen share, microphone, headphones, hang up.
Row {
    id: controls
    objectName: "dmCallControls"
    spacing: 4

    DmCallModel {
        id: call
    }

    Row {
        spacing: 0
        AppIconButton {
            objectName: "dm_call_camera"
            codePoint: Icons.video
            checked: call.cameraOn
            iconColor: call.cameraOn ? "#7C4DFF" : Theme.muted
            toolTip: call.cameraOn ? qsTr("Turn off camera") : qsTr("Turn on camera")
            onClicked: call.toggleCamera()
        }
        AppIconButton {
            objectName: "dm_call_camera_switch"
            visible: call.cameraOn
            codePoint: Icons.camera
            toolTip: qsTr("Switch camera")
            onClicked: call.cycleCamera()
        }
    }
    AppIconButton {
        objectName: "dm_call_screenshare"
        codePoint: Icons.monitor
        checked: call.screensharing
        iconColor: call.screensharing ? "#7C4DFF" : Theme.muted
        toolTip: call.screensharing ? qsTr("Stop sharing") : qsTr("Share Screen")
        onClicked: call.toggleScreenShare()
    }
    Row {
        spacing: 0
        AppIconButton {
            objectName: "dm_call_mute"
            codePoint: call.selfMuted ? Icons.micOff : Icons.mic
            iconColor: call.selfMuted ? "#ED4245" : Theme.muted
            toolTip: call.selfMuted ? qsTr("Unmute") : qsTr("Mute")
            onClicked: call.toggleMute()
        }
        AppIconButton {
            objectName: "dm_call_deafen"
            codePoint: call.selfDeafened ? Icons.headphoneOff : Icons.headphones
            iconColor: call.selfDeafened ? "#ED4245" : Theme.muted
            toolTip: call.selfDeafened ? qsTr("Undeafen") : qsTr("Deafen")
            onClicked: call.toggleDeafen()
        }
    }
    AppIconButton {
        objectName: "dm_call_leave"
        codePoint: Icons.phoneOff
        iconColor: "#ED4245"
        toolTip: qsTr("Disconnect")
        onClicked: call.leave()
    }
}
