import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.VoiceWidgets

// A floating card over the stage with how the own screen share is encoded and sent; the header
// drags it anywhere, the cross closes it (the open flag outlives the panel).
Rectangle {
    id: panel
    objectName: "screenshareStatsPanel"
    x: 24
    y: 72
    width: 260
    height: column.implicitHeight + 16
    radius: Theme.brMd
    color: "#1A1C22"
    border.width: 1
    border.color: Theme.border

    ScreenshareStatsPanelModel {
        id: stats
        following: panel.visible
    }

    Column {
        id: column
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 6
        Item {
            width: parent.width
            height: 24
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Icon {
                    codePoint: Icons.layers3
                    size: 14
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: qsTr("Stream stats")
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.text
                }
            }
            DragHandler {
                target: panel
            }
            ToolButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 22
                implicitHeight: 22
                onClicked: stats.open = false
                contentItem: Icon {
                    codePoint: Icons.x
                    size: 14
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }
        Label {
            visible: stats.rows.length === 0
            text: qsTr("Waiting for stats…")
            color: Theme.textSmall
            font.pixelSize: 12
        }
        Grid {
            visible: stats.rows.length > 0
            columns: 2
            columnSpacing: 10
            rowSpacing: 2
            Repeater {
                model: stats.rows.length * 2
                Label {
                    required property int index
                    readonly property var row: stats.rows[Math.floor(index / 2)]
                    text: index % 2 === 0 ? row.label : row.value
                    color: index % 2 === 0 ? "#72767D" : Theme.text
                    font.pixelSize: 12
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
