import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A message in a box: a red border, a light red fill and red text for an error; green for a
// success. Hidden while the text is empty.
Rectangle {
    id: box

    property string text
    property bool success: false
    readonly property color tone: success ? Theme.success : Theme.error

    visible: text.length > 0
    width: parent ? parent.width : implicitWidth
    implicitHeight: label.implicitHeight + 24
    radius: Theme.brSm
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
    border.width: 1
    border.color: tone

    Label {
        id: label
        objectName: "noticeText"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
        textFormat: Text.PlainText
        text: box.text
        color: box.tone
        font: Theme.bodyMedium.font
        wrapMode: Text.Wrap
    }
}
