import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The built-in sounds of one target, the chosen one marked with a check in the accent colour.
Rectangle {
    id: list

    // Rows with the roles name, label, selected.
    property var sounds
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
                id: soundRow
                required property string name
                required property string label
                required property bool selected
                objectName: "sound_" + name
                width: rows.width
                height: 40
                leftPadding: 16
                rightPadding: 16
                onClicked: list.picked(name)
                contentItem: Item {
                    Label {
                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        textFormat: Text.PlainText
                        text: soundRow.label
                        font: Theme.bodyMedium.font
                        color: Theme.text
                    }
                    Icon {
                        objectName: "selectedMark"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        visible: soundRow.selected
                        codePoint: Icons.check
                        size: 18
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
