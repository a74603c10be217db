import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// A board status or priority as a small tinted label.
Rectangle {
    property string label
    property color tint: Theme.muted

    width: text.implicitWidth + 12
    height: text.implicitHeight + 4
    radius: 4
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.18)
    border.color: tint
    border.width: 1
    Label {
        id: text
        anchors.centerIn: parent
        text: parent.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: parent.tint
    }
}
