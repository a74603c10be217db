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

    Label {
        objectName: "resetError"
        width: parent.width
        visible: vm.errorMessage.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: vm.errorMessage
        color: Theme.error
    }

    Label {
        objectName: "resetNotice"
        width: parent.width
        visible: vm.notice.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: vm.notice
        color: Theme.primary
    }

    AppTextField {
        id: passwordField
        objectName: "password_field"
        width: parent.width
        placeholderText: qsTr("Password")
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
        placeholderText: qsTr("Confirm Password")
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

    Button {
        objectName: "backToLogin"
        anchors.horizontalCenter: parent.horizontalCenter
        flat: true
        font.capitalization: Font.MixedCase
        text: qsTr("Back to Log In")
        enabled: !vm.loading
        onClicked: Navigation.router.go("/login")
    }
}
