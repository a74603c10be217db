import QtQuick
import CorvidHall.Theme

// The product's name as its wordmark: "CorvidHall" in the large headline size, bold, centred.
// It never takes keyboard focus.
Text {
    objectName: "appWordmark"
    text: "CorvidHall"
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    color: Theme.primary
    font.family: Theme.fontFamily
    font.pixelSize: 32
    font.weight: Font.Bold
    activeFocusOnTab: false
}
