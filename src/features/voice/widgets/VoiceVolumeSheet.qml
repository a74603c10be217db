import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// One person's playback volume, 0 to 200 % in steps of 5 %: stored for them and applied to the
// room with every move; "Reset to 100%" sets it back and closes.
Item {
    id: sheet
    objectName: "voiceVolumeSheet"

    property QtObject roster
    property string userId
    property string name
    property real volume: 1.0

    implicitHeight: column.implicitHeight + 32

    function choose(v) {
        sheet.volume = v
        roster.setVolume(sheet.userId, v)
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12
        Label {
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: sheet.name
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.text
        }
        Row {
            width: parent.width
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.volume1
                size: 18
            }
            Slider {
                id: slider
                objectName: "participantVolumeSlider"
                width: parent.width - 18 - 18 - 60 - 24
                from: 0
                to: 2
                stepSize: 0.05
                snapMode: Slider.SnapAlways
                value: sheet.volume
                onMoved: sheet.choose(value)
                Accessible.name: qsTr("Adjust volume")
                Accessible.description: valueLabel.text
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.volume2
                size: 18
            }
            Label {
                id: valueLabel
                anchors.verticalCenter: parent.verticalCenter
                width: 60
                horizontalAlignment: Text.AlignRight
                textFormat: Text.PlainText
                text: sheet.roster ? sheet.roster.percent(sheet.volume) : ""
                color: Theme.text
            }
        }
        AppTextButton {
            objectName: "resetVolume"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Reset to 100%")
            onClicked: {
                sheet.choose(1.0)
                ViewRoute.close(true)
            }
        }
    }
}
