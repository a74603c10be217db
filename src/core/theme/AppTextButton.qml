import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The text button: accent text in the font's mixed case on no background; while the pointer is
// over it, or it is pressed, a rounded (corners 8) tint of the accent shows behind the text, and
// keyboard focus draws a 2 px accent ring on the same shape.
Button {
    id: control

    property color textColor: Theme.primary

    flat: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    topInset: 0
    bottomInset: 0
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Medium
    font.capitalization: Font.MixedCase

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.textColor
        opacity: control.enabled ? 1 : 0.38
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 36
        radius: Theme.brSm
        color: Qt.rgba(control.textColor.r, control.textColor.g, control.textColor.b,
                       !control.enabled ? 0 : control.down ? 0.16 : control.hovered ? 0.08 : 0)
        border.width: control.visualFocus ? 2 : 0
        border.color: control.textColor
    }
}
