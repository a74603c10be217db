import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.SoundboardWidgets

// The key combination for one sound's shortcut: the last combination pressed while it is open
// (modifiers alone never count) is shown and saved. It closes with { save: binding }, { clear: true }
// or nothing (Cancel, Escape, a tap outside); it stores nothing itself.
AppDialog {
    id: dialog
    objectName: "keyCaptureDialog"

    property string soundName: ""
    // The sound's binding in its JSON form when the dialog opens, or null.
    property var currentBinding: null
    property var pending: null
    readonly property var shown: pending !== null ? pending : currentBinding
    readonly property bool hasShown: shown !== null && shown !== undefined

    title: qsTr("Assign Hotkey")

    HotkeyCapture {
        id: capture
        onCaptured: function(binding) { dialog.pending = binding }
    }

    Column {
        width: 340
        spacing: 12
        Label {
            width: parent.width
            textFormat: Text.PlainText
            text: dialog.soundName
            elide: Text.ElideRight
            color: Theme.textSmall
        }
        Rectangle {
            width: parent.width
            height: 56
            radius: Theme.brMd
            color: Theme.inputFillColor
            border.color: dialog.hasShown ? Theme.primary : Theme.border
            Label {
                objectName: "hotkeyShown"
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: dialog.hasShown ? capture.labelOf(dialog.shown) : qsTr("Press any key combination…")
                color: dialog.hasShown ? Theme.primary : Theme.textSmall
                font.pixelSize: dialog.hasShown ? 18 : 14
                font.weight: dialog.hasShown ? Font.DemiBold : Font.Normal
            }
        }
    }

    actions: [
        AppTextButton {
            objectName: "hotkeyClear"
            visible: dialog.currentBinding !== null && dialog.currentBinding !== undefined
            focusPolicy: Qt.NoFocus
            text: qsTr("Clear")
            textColor: "#ED4245"
            onClicked: ViewRoute.close({ clear: true })
        },
        AppTextButton {
            objectName: "hotkeyCancel"
            focusPolicy: Qt.NoFocus
            text: qsTr("Cancel")
            onClicked: ViewRoute.close(null)
        },
        AppButton {
            objectName: "hotkeySave"
            focusPolicy: Qt.NoFocus
            enabled: dialog.hasShown
            text: qsTr("Save")
            onClicked: ViewRoute.close({ save: dialog.shown })
        }
    ]
}
