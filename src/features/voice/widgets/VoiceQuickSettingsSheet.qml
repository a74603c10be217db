import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.VoiceWidgets

// The own row's quick voice settings: input sensitivity, push to talk and noise suppression.
Item {
    id: sheet
    objectName: "voiceQuickSettingsSheet"
    property QtObject roster

    implicitHeight: column.implicitHeight + 32

    VoiceQuickSettingsModel {
        id: settings
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10
        Label {
            text: qsTr("Voice settings")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.text
        }
        Label {
            text: qsTr("Input sensitivity")
            color: Theme.textSmall
            font.pixelSize: 12
        }
        Row {
            width: parent.width
            spacing: 8
            Slider {
                width: parent.width - 68
                from: 0
                to: 1
                stepSize: 0.05
                snapMode: Slider.SnapAlways
                value: settings.sensitivity
                onMoved: settings.sensitivity = value
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: 60
                horizontalAlignment: Text.AlignRight
                textFormat: Text.PlainText
                text: sheet.roster ? sheet.roster.percent(settings.sensitivity) : ""
                color: Theme.text
            }
        }
        Switch {
            text: qsTr("Push to talk")
            checked: settings.pushToTalk
            onToggled: settings.pushToTalk = checked
        }
        Switch {
            text: qsTr("Noise suppression")
            checked: settings.noiseSuppression
            onToggled: settings.noiseSuppression = checked
        }
    }
}
