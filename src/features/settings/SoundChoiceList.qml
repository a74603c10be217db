import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The built-in sounds of one target, the chosen one marked with a check in the accent colour.
Rectangle {
    id: list

    // [{ name, label, selected }]
    property var sounds: []
    signal picked(string name)

    width: parent ? parent.width : implicitWidth
    height: rows.implicitHeight
    radius: Theme.brMd
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.border

    Column {
        id: rows
        width: parent.width
        topPadding: 4
        bottomPadding: 4
        Repeater {
            model: list.sounds
            ItemDelegate {
                required property var modelData
                objectName: "sound_" + modelData.name
                width: rows.width
                height: 40
                leftPadding: 16
                rightPadding: 16
                onClicked: list.picked(modelData.name)
                contentItem: Item {
                    Label {
                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        textFormat: Text.PlainText
                        text: modelData.label
                        font: Theme.bodyMedium.font
                        color: Theme.text
                    }
                    Icon {
                        objectName: "selectedMark"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        visible: modelData.selected
                        codePoint: Icons.check
                        size: 18
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
