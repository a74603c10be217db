import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui

// Asks for the password again before a data request; an erasure also wants the handle typed
// out. Closes with the password exactly as typed, or with nothing when cancelled.
AppDialog {
    id: dialog
    objectName: "reauthDialog"

    property string kind: "export"
    property string handle
    readonly property bool erasure: kind === "erasure"
    readonly property bool confirmable: password.text.length > 0 && (!erasure || handleField.text.trim() === handle)

    title: erasure ? qsTr("Delete your account") : qsTr("Request data export")

    Column {
        width: 400
        spacing: 12
        Label {
            objectName: "erasureWarning"
            width: parent.width
            visible: dialog.erasure
            text: qsTr("This permanently deletes your account and anonymizes your messages. It cannot be undone.")
            color: Theme.error
            font: Theme.bodyMedium.font
            wrapMode: Text.Wrap
        }
        AppTextField {
            id: password
            objectName: "reauthPassword"
            width: parent.width
            label: qsTr("Password")
            echoMode: TextInput.Password
            passwordCharacter: "\u2022"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            Component.onCompleted: forceActiveFocus()
            onAccepted: if (dialog.confirmable) ViewRoute.close(text)
        }
        AppTextField {
            id: handleField
            objectName: "reauthHandle"
            width: parent.width
            visible: dialog.erasure
            label: qsTr("Type your handle (%1) to confirm").arg(dialog.handle)
        }
    }

    actions: [
        AppTextButton { objectName: "reauthCancel"; text: qsTr("Cancel"); onClicked: ViewRoute.close() },
        AppButton {
            objectName: "reauthConfirm"
            text: dialog.erasure ? qsTr("Delete account") : qsTr("Confirm")
            color: dialog.erasure ? Theme.error : Theme.buttonBackground
            enabled: dialog.confirmable
            onClicked: ViewRoute.close(password.text)
        }
    ]
}
