import QtQuick

// The count chip over a rail tile's top right corner: red, a 1.5 px border in the rail colour,
// at least 16 px wide; hidden while the text is empty.
Rectangle {
    id: badge
    property string text
    visible: text.length > 0
    height: 16
    width: Math.max(16, label.implicitWidth + 8)
    radius: 8
    color: "#ED4245"
    border.width: 1.5
    border.color: "#0F1117"
    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: badge.text
        color: "white"
        font.pixelSize: 10
        font.weight: Font.DemiBold
    }
}
