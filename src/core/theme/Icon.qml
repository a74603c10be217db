import QtQuick
import CorvidHall.Theme

// One icon of the Lucide font, given by its code point (see Icons for the ones in use). The
// box is size × size, the glyph centred in it; the colour defaults to the muted icon colour.
Text {
    id: icon

    property int codePoint: 0
    property real size: 18

    width: size
    height: size
    text: codePoint > 0 ? String.fromCodePoint(codePoint) : ""
    textFormat: Text.PlainText
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    color: Theme.muted
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
