import QtQuick
import CorvidHall.Theme

// A text button with an icon before its text.
AppTextButton {
    id: control
    property int codePoint: 0

    contentItem: Row {
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            codePoint: control.codePoint
            size: 16
            color: control.textColor
            opacity: control.enabled ? 1 : 0.38
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: control.text
            font: control.font
            color: control.textColor
            opacity: control.enabled ? 1 : 0.38
        }
    }
}
