import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Servers

// Creates a community server from a name and an optional description.
DialogFrame {
    id: dialog
    objectName: "createServerDialog"

    readonly property CreateServerDialogModel model: CreateServerDialogModel {
        onCloseRequested: dialog.ViewRoute.close()
    }

    function submit() {
        model.create(nameField.text, descriptionField.text)
    }

    title: qsTr("Create Server")

    FieldCaption { text: qsTr("SERVER NAME") }
    AppTextField {
        id: nameField
        objectName: "createServerName"
        Layout.fillWidth: true
        placeholderText: qsTr("Server Name")
        maximumLength: 100
        enabled: !dialog.model.creating
        focus: true
        onAccepted: dialog.submit()
    }
    FieldCaption { text: qsTr("DESCRIPTION") }
    TextArea {
        id: descriptionField
        objectName: "createServerDescription"
        Layout.fillWidth: true
        Layout.preferredHeight: 72
        placeholderText: qsTr("Description (optional)")
        placeholderTextColor: Theme.inputHintColor
        color: Theme.text
        font: Theme.font
        wrapMode: TextEdit.Wrap
        enabled: !dialog.model.creating
        padding: 14
        background: Rectangle {
            color: Theme.inputFillColor
            radius: Theme.inputRadius
            border.width: descriptionField.activeFocus ? 2 : 0
            border.color: Theme.primary
        }
        // A text area has no length limit of its own.
        onTextChanged: {
            if (length > 500) {
                const at = cursorPosition
                text = text.substring(0, 500)
                cursorPosition = Math.min(at, 500)
            }
        }
    }
    ErrorBox {
        objectName: "createServerError"
        visible: dialog.model.errorText.length > 0
        text: dialog.model.errorText
    }

    actions: [
        AppTextButton {
            objectName: "createServerCancel"
            text: qsTr("Cancel")
            enabled: !dialog.model.creating
            onClicked: dialog.ViewRoute.close()
        },
        BusyButton {
            objectName: "createServerSubmit"
            text: qsTr("Create")
            busy: dialog.model.creating
            enabled: !dialog.model.creating
            onClicked: dialog.submit()
        }
    ]
}
