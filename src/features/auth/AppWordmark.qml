import QtQuick
import CorvidHall.Theme

// The product's name as its wordmark.
Text {
    objectName: "appWordmark"
    text: "CorvidHall"
    color: Theme.primary
    font.family: Theme.fontFamily
    font.pixelSize: 32
    font.weight: Font.Bold
    font.letterSpacing: 0.5
}
