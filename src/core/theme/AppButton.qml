import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme

// The elevated button: accent background, white text in the font's mixed case (Material would
// set every label in capitals), corners 8, padding 16 × 12.
Button {
    id: control

    property color color: Theme.buttonBackground
    property color textColor: Theme.buttonForeground
    // An action of this button is running: it takes no presses (disable it as well) but keeps
    // its full colour, so that a progress indicator shown in it stays legible.
    property bool busy: false

    leftPadding: Theme.buttonPaddingHorizontal
    rightPadding: Theme.buttonPaddingHorizontal
    topPadding: Theme.buttonPaddingVertical
    bottomPadding: Theme.buttonPaddingVertical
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
        implicitWidth: 64
        implicitHeight: 40
        radius: Theme.buttonRadius
        color: control.enabled || control.busy ? control.color
                                               : Qt.rgba(control.color.r, control.color.g, control.color.b, 0.12)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.textColor
            opacity: control.down ? 0.12 : (control.hovered || control.visualFocus ? 0.08 : 0)
        }
    }
}
