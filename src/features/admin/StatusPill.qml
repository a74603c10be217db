import QtQuick
import QtQuick.Controls

// A node's status: a dot and the label in the status colour on a faint ground of it.
Rectangle {
    id: pill
    objectName: "statusPill"
    property string label
    property color tint
    width: row.implicitWidth + 16
    height: 22
    radius: 11
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Rectangle { width: 7; height: 7; radius: 4; color: pill.tint; anchors.verticalCenter: parent.verticalCenter }
        Label { textFormat: Text.PlainText; text: pill.label; color: pill.tint; font.pixelSize: 12; font.weight: Font.DemiBold }
    }
}
