import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import QtQuick.Controls.Material
import CorvidHall.Ui

// One text field with Cancel and a confirming button; closes with the trimmed text. With
// `requireText` the confirming button does nothing while the trimmed text is empty.
AppDialog {
    id: dialog
    objectName: "textInputDialog"

    property string hint
    property string text
    property string okText
    property bool requireText: false

    AppTextField {
        id: field
        objectName: "textInputField"
        width: 340
        text: dialog.text
        placeholderText: dialog.hint
        focus: true
        Component.onCompleted: forceActiveFocus()
        onAccepted: ok.clicked()
    }

    actions: [
        AppTextButton {
            objectName: "textInputCancel"
            text: qsTr("Cancel")
            onClicked: ViewRoute.close(undefined)
        },
        AppButton {
            id: ok
            objectName: "textInputOk"
            text: dialog.okText
            color: "#7C4DFF"
            onClicked: {
                const value = field.text.trim()
                if (dialog.requireText && value.length === 0)
                    return
                ViewRoute.close(value)
            }
        }
    ]
}
