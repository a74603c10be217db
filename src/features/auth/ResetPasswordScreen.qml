import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Router
import CorvidHall.Auth

// The page at "/reset-password" for a new password.
AuthPage {
    id: screen
    objectName: "resetPasswordScreen"

    readonly property ResetPasswordViewModel model: vm

    ResetPasswordViewModel {
        id: vm
        router: Navigation.router
    }

    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Set New Password")
        color: Theme.text
        font.pixelSize: 24
        font.weight: Font.Bold
    }

    // The error line keeps its room while empty, so the form below does not move.
    FieldError {
        objectName: "resetError"
        leftPadding: 0
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 14
        text: vm.errorMessage
    }

    Label {
        objectName: "resetNotice"
        width: parent.width
        visible: vm.notice.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: vm.notice
        color: Theme.primary
    }

    AppTextField {
        id: passwordField
        objectName: "password_field"
        width: parent.width
        label: qsTr("Password")
        echoMode: TextInput.Password
        passwordCharacter: "\u2022"
        enabled: !vm.loading
        focus: true
        onTextEdited: vm.clearErrors()
        onAccepted: vm.submit(passwordField.text, confirmField.text)
        KeyNavigation.tab: confirmField
    }

    AppTextField {
        id: confirmField
        objectName: "confirm_password_field"
        width: parent.width
        label: qsTr("Confirm Password")
        echoMode: TextInput.Password
        passwordCharacter: "\u2022"
        enabled: !vm.loading
        onTextEdited: vm.clearErrors()
        onAccepted: vm.submit(passwordField.text, confirmField.text)
    }

    Item {
        width: parent.width
        height: 44
        AppButton {
            font.capitalization: Font.MixedCase
            objectName: "submit_button"
            anchors.fill: parent
            visible: !vm.loading
            text: qsTr("Reset Password")
            onClicked: vm.submit(passwordField.text, confirmField.text)
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: vm.loading
            running: visible
        }
    }

    AppTextButton {
        objectName: "backToLogin"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Back to Log In")
        enabled: !vm.loading
        onClicked: Navigation.router.go("/login")
    }
}
