import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.VoiceWidgets

// Next to the camera button while the camera is on and there are two or more cameras: a menu of
// the cameras under the button, the remembered one checked; picking one moves the camera there.
// It takes no space otherwise.
Item {
    id: root
    implicitWidth: model.shown ? button.implicitWidth + 4 : 0
    implicitHeight: button.implicitHeight
    visible: model.shown

    CameraSwitchModel {
        id: model
        onCameras: function(list) {
            const items = list.map(function(c) {
                return { text: (c.preferred ? "✓  " : "    ") + c.label, value: c.deviceId,
                         color: c.preferred ? "#7C4DFF" : undefined }
            })
            const corner = button.mapToItem(null, 0, button.height)
            Ui.showAppMenu(root, items, { globalPosition: corner }).then(function(deviceId) {
                if (deviceId !== undefined && deviceId !== null && root)
                    model.choose(deviceId)
            })
        }
    }

    VoiceBarButton {
        id: button
        objectName: "camera_switch"
        x: 4
        codePoint: Icons.refreshCw
        tip: qsTr("Switch camera")
        onClicked: model.pick()
    }
}
