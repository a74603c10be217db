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

    Label {
        objectName: "registerError"
        width: parent.width
        visible: vm.formError.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: vm.formError
        color: Theme.error
    }

    Column {
        width: parent.width
        spacing: 4
        AppTextField {
            id: displayNameField
            objectName: "display_name_field"
            width: parent.width
            placeholderText: qsTr("Display Name")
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
            placeholderText: qsTr("Email")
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
            rightPadding: 48
            placeholderText: qsTr("Password")
            echoMode: screen.passwordHidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "\u2022"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            enabled: !vm.loading
            onTextChanged: vm.password = text
            KeyNavigation.tab: confirmField
            ToolButton {
                objectName: "passwordEye"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                text: screen.passwordHidden ? "\u25C9" : "\u25CB"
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
            rightPadding: 48
            placeholderText: qsTr("Confirm Password")
            echoMode: screen.confirmHidden ? TextInput.Password : TextInput.Normal
            passwordCharacter: "\u2022"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            enabled: !vm.loading
            onTextChanged: vm.confirmPassword = text
            onAccepted: vm.submit()
            ToolButton {
                objectName: "confirmEye"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                text: screen.confirmHidden ? "\u25C9" : "\u25CB"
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

    Button {
        objectName: "loginLink"
        anchors.horizontalCenter: parent.horizontalCenter
        flat: true
        font.capitalization: Font.MixedCase
        text: qsTr("Already have an account? Log In")
        enabled: !vm.loading
        onClicked: Navigation.router.go("/login")
    }
}
