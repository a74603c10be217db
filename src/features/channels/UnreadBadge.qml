import QtQuick

// The unread pill of channel rows and collapsed categories: red, fully rounded, at least 18 px.
Rectangle {
    id: badge
    property string text
    visible: text.length > 0
    height: 16
    width: Math.max(18, label.implicitWidth + 10)
    radius: height / 2
    color: "#ED4245"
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
