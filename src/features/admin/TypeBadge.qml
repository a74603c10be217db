import QtQuick
import QtQuick.Controls

// A node's type in upper case: purple for the global service's instances, blue for the rest.
Rectangle {
    id: badge
    property string label
    property color tint
    width: text.implicitWidth + 10
    height: 18
    radius: 4
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
    Label { id: text; anchors.centerIn: parent; textFormat: Text.PlainText; text: badge.label; color: badge.tint; font.pixelSize: 10; font.weight: Font.Bold }
}
