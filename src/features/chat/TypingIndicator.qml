import QtQuick
import CorvidHall.Theme

// The "is typing" line under the message list; it keeps its height so the list does not jump.
Item {
    id: root
    property string text
    height: 20
    Text {
        objectName: "typingLine"
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#72767D"
        font.italic: true
        font.pixelSize: 11
    }
}
