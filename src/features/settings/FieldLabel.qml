import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The label above a settings field: upper case, small and bold.
Label {
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Font.Bold
    font.letterSpacing: 0.5
    font.capitalization: Font.AllUppercase
    color: Theme.textSmall
}
