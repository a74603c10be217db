import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A chip of the board's filter sheet: primary with a check mark while selected.
Rectangle {
    id: chip
    property string label
    property bool selected: false
    signal tapped()

    width: content.implicitWidth + 20
    height: 32
    radius: 16
    color: selected ? Theme.primary : Theme.cardColor
    border.width: 1
    border.color: selected ? Theme.primary : Theme.border
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        Icon { visible: chip.selected; codePoint: Icons.check; size: 14; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            color: chip.selected ? "white" : Theme.muted
        }
    }
    TapHandler { onTapped: chip.tapped() }
}
