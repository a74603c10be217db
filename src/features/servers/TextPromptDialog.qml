import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// One line of text: closes with { ok: true, text } (trimmed) or false.
AppDialog {
    id: prompt
    property string initialText
    property string hint
    property string confirmText
    AppTextField {
        id: field
        objectName: "promptField"
        width: 320
        text: prompt.initialText
        placeholderText: prompt.hint
        Component.onCompleted: forceActiveFocus()
        onAccepted: ViewRoute.close({ ok: true, text: field.text.trim() })
    }
    actions: [
        AppTextButton { text: qsTr("Cancel"); onClicked: ViewRoute.close(false) },
        AppButton { objectName: "promptConfirm"; text: prompt.confirmText; onClicked: ViewRoute.close({ ok: true, text: field.text.trim() }) }
    ]
}
