import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The red hang-up pill of the voice bar and the call controls.
ToolButton {
    id: button
    implicitWidth: 48
    implicitHeight: 30
    Accessible.name: qsTr("Disconnect")
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Disconnect")
    background: Rectangle {
        radius: height / 2
        color: button.hovered ? Qt.lighter("#ED4245", 1.1) : "#ED4245"
    }
    contentItem: Icon {
        codePoint: Icons.phoneOff
        size: 18
        color: "white"
    }
}
