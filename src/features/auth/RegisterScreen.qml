import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Router
import CorvidHall.Auth

// The registration page at "/register".
AuthPage {
    id: screen
    objectName: "registerScreen"

    readonly property RegisterViewModel model: vm
    property bool passwordHidden: true
    property bool confirmHidden: true

    RegisterViewModel {
        id: vm
        router: Navigation.router
    }

    Label {
        objectName: "registerHeading"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Create an account")
        color: Theme.text
        font.pixelSize: 24
        font.weight: Font.Bold
    }

    // The error line keeps its room while empty, so the form below does not move.
    FieldError {
        objectName: "registerError"
        leftPadding: 0
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 14
        text: vm.formError
    }

    Column {
        width: parent.width
        spacing: 4
        AppTextField {
            id: displayNameField
            objectName: "display_name_field"
            width: parent.width
            label: qsTr("Display Name")
            hasError: vm.displayNameError.length > 0
            enabled: !vm.loading
            focus: true
            onTextChanged: vm.displayName = text
            KeyNavigation.tab: emailField
        }
        FieldError {
            objectName: "displayNameError"
            text: vm.displayNameError
        }
    }

    Column {
        width: parent.width
        spacing: 4
        AppTextField {
            id: emailField
            objectName: "email_field"
            width: parent.width
            label: qsTr("Email")
            hasError: vm.emailError.length > 0
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            enabled: !vm.loading
            onTextChanged: vm.email = text
            KeyNavigation.tab: passwordField
        }
        FieldError {
            objectName: "emailError"
            text: vm.emailError
        }
    }

    // The captcha element: no challenge can be drawn on this platform, so it yields no token.
    Item {
        objectName: "captchaElement"
        visible: vm.hasCaptcha
        width: parent.width
        height: visible ? 1 : 0
    }

    Column {
        width: parent.width
        spacing: 4
        AppTextField {
            id: passwordField
            objectName: "password_field"
            width: parent.width
            trailingWidth: 36
            label: qsTr("Password")
            hasError: vm.passwordError.length > 0
            echoMode: screen.passwordHidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "\u2022"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            enabled: !vm.loading
            onTextChanged: vm.password = text
            KeyNavigation.tab: confirmField
            AppIconButton {
                objectName: "passwordEye"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                codePoint: screen.passwordHidden ? Icons.eye : Icons.eyeOff
                toolTip: screen.passwordHidden ? qsTr("Show password") : qsTr("Hide password")
                onClicked: screen.passwordHidden = !screen.passwordHidden
            }
        }
        FieldError {
            objectName: "passwordError"
            text: vm.passwordError
        }
    }

    PasswordStrengthMeter {
        strength: vm.strength
        strengthName: vm.strengthName
    }

    Column {
        width: parent.width
        spacing: 4
        AppTextField {
            id: confirmField
            objectName: "confirm_password_field"
            width: parent.width
            trailingWidth: 36
            label: qsTr("Confirm Password")
            hasError: vm.confirmPasswordError.length > 0
            echoMode: screen.confirmHidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "\u2022"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            enabled: !vm.loading
            onTextChanged: vm.confirmPassword = text
            onAccepted: vm.submit()
            AppIconButton {
                objectName: "confirmEye"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                codePoint: screen.confirmHidden ? Icons.eye : Icons.eyeOff
                toolTip: screen.confirmHidden ? qsTr("Show password") : qsTr("Hide password")
                onClicked: screen.confirmHidden = !screen.confirmHidden
            }
        }
        FieldError {
            objectName: "confirmPasswordError"
            text: vm.confirmPasswordError
        }
    }

    Item {
        width: parent.width
        height: 44
        AppButton {
            font.capitalization: Font.MixedCase
            objectName: "register_button"
            anchors.fill: parent
            visible: !vm.loading
            text: qsTr("Register")
            onClicked: vm.submit()
        }
        BusyIndicator {
            objectName: "registerProgress"
            anchors.centerIn: parent
            visible: vm.loading
            running: visible
        }
    }

    AppTextButton {
        objectName: "loginLink"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Already have an account? Log In")
        enabled: !vm.loading
        onClicked: Navigation.router.go("/login")
    }
}
