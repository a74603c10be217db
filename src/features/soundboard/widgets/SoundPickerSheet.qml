import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui

// Picks one of the given sounds, or none: closes with { soundId } ("" for "None"); dismissing it
// closes with nothing.
Pane {
    id: sheet
    objectName: "soundPickerSheet"

    // [{ soundId, name, emoji }]
    property var sounds: []
    property string markedId: ""

    padding: 16
    background: null
    implicitWidth: 420

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 4
        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            textFormat: Text.PlainText
            text: qsTr("Choose entrance sound")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.text
        }
        PickerTile {
            objectName: "pickNone"
            label: qsTr("None")
            marked: sheet.markedId.length === 0
            onClicked: ViewRoute.close({ soundId: "" })
        }
        Rectangle {
            visible: sheet.sounds.length > 0
            Layout.fillWidth: true
            height: 1
            color: Theme.dividerColor
        }
        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 360)
            contentHeight: tiles.implicitHeight
            clip: true
            Column {
                id: tiles
                width: parent.width
                Repeater {
                    model: sheet.sounds
                    delegate: PickerTile {
                        required property var modelData
                        objectName: "pick_" + modelData.soundId
                        width: tiles.width
                        emoji: modelData.emoji
                        label: modelData.name
                        marked: modelData.soundId === sheet.markedId
                        onClicked: ViewRoute.close({ soundId: modelData.soundId })
                    }
                }
            }
        }
    }

    component PickerTile: ItemDelegate {
        id: tile
        property string emoji: ""
        property string label
        property bool marked: false
        Layout.fillWidth: true
        contentItem: RowLayout {
            spacing: 12
            Label {
                visible: tile.emoji.length > 0
                textFormat: Text.PlainText
                text: tile.emoji
                font.family: Theme.emojiFontFamily
                font.pixelSize: 20
            }
            Label {
                Layout.fillWidth: true
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: tile.label
                color: tile.marked ? Theme.primary : Theme.text
                font.weight: tile.marked ? Font.DemiBold : Font.Normal
            }
            Icon {
                visible: tile.marked
                codePoint: Icons.check
                size: 16
                color: Theme.primary
            }
        }
    }
}
