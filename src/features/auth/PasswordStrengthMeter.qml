import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// Three bars, the strength's name and an information icon with advice.
Item {
    id: meter
    objectName: "strengthMeter"

    // 0 weak, 1 fair, 2 good, 3 strong.
    property int strength: 0
    property string strengthName: "Weak"

    readonly property color strengthColor: strength === 0 ? "#ED4245" : strength === 1 ? "#FFB74D" : "#00E676"
    readonly property int filledBars: strength === 0 ? 1 : strength === 1 ? 2 : 3

    width: parent ? parent.width : 300
    implicitHeight: Math.max(nameLabel.implicitHeight, infoButton.implicitHeight)

    Row {
        id: bars
        anchors.left: parent.left
        anchors.right: nameLabel.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Repeater {
            model: 3
            Rectangle {
                objectName: "strengthBar" + index
                width: (bars.width - 8) / 3
                height: 4
                radius: 2
                color: index < meter.filledBars ? meter.strengthColor : "#4F545C"
            }
        }
    }

    Label {
        id: nameLabel
        objectName: "strengthName"
        anchors.right: infoButton.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: meter.strengthName
        color: meter.strengthColor
        font.pixelSize: 12
        font.weight: Font.Bold
    }

    AppIconButton {
        id: infoButton
        objectName: "strengthInfo"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        codePoint: Icons.info
        iconSize: 14
        implicitWidth: 28
        implicitHeight: 28
        onClicked: tip.visible = !tip.visible
        AppToolTip {
            id: tip
            objectName: "strengthTip"
            timeout: 5000
            text: qsTr("Add more characters, uppercase, numbers, or special characters to make your password stronger")
        }
    }
}
