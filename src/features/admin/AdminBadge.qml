import QtQuick
import QtQuick.Controls

// A small rounded label: its text in its colour on the same colour at 20 % opacity.
Rectangle {
    id: badge
    property string text
    property color tint: "#72767D"
    property int pixelSize: 11
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 4
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.2)
    Label {
        id: label
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        color: badge.tint
        font.pixelSize: badge.pixelSize
        font.weight: Font.DemiBold
    }
}
