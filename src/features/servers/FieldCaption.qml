import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The small capital caption above a field or a list.
Label {
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Font.Bold
    font.capitalization: Font.AllUppercase
    font.letterSpacing: 0.5
    color: Theme.muted
    topPadding: 4
}
