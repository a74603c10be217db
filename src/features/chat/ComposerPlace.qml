import QtQuick
import CorvidHall.Theme

// The composer's place under the typing line. The message composer (with its suggestions, the
// attachment tray and the voice message bar) takes it; until then this strip keeps its room.
Item {
    id: root
    objectName: "composerPlace"
    property string hintName
    height: 64
    Rectangle {
        x: 16
        y: 8
        width: parent.width - 32
        height: 44
        radius: 8
        color: Theme.inputFill
        Text {
            anchors.verticalCenter: parent.verticalCenter
            x: 14
            width: parent.width - 28
            text: qsTr("Message %1").arg(root.hintName)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.inputHintColor
            font.pixelSize: 14
        }
    }
}
