import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Router
import CorvidHall.Auth

// The page at "/forgot-password" that asks for the password-reset e-mail.
AuthPage {
    id: screen
    objectName: "forgotPasswordScreen"

    readonly property ForgotPasswordViewModel model: vm

    ForgotPasswordViewModel {
        id: vm
        router: Navigation.router
    }

    Connections {
        target: vm
        function onEmailChanged() {
            if (emailField.text !== vm.email)
                emailField.text = vm.email
        }
    }

    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Reset Password")
        color: Theme.text
        font.pixelSize: 24
        font.weight: Font.Bold
    }
    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("Enter your email and we'll send you a reset link")
        color: Theme.muted
    }

    // The error line keeps its room while empty, so the form below does not move.
    FieldError {
        objectName: "forgotError"
        leftPadding: 0
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 14
        text: vm.formError
    }

    AppTextField {
        id: emailField
        objectName: "email_field"
        visible: !vm.sent
        width: parent.width
        label: qsTr("Email")
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        enabled: !vm.busy
        focus: true
        onTextChanged: vm.email = text
        onAccepted: vm.submit()
    }

    Item {
        visible: !vm.sent
        width: parent.width
        height: visible ? 44 : 0
        AppButton {
            font.capitalization: Font.MixedCase
            objectName: "submit_button"
            anchors.fill: parent
            visible: !vm.busy
            text: qsTr("Send Reset Link")
            onClicked: vm.submit()
        }
        BusyIndicator {
            objectName: "forgotProgress"
            anchors.centerIn: parent
            visible: vm.busy
            running: visible
        }
    }

    Column {
        objectName: "sentView"
        visible: vm.sent
        width: parent.width
        spacing: 8
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            codePoint: Icons.mailCheck
            size: 64
            color: Theme.primary
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Check your email")
            color: Theme.primary
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Label {
            objectName: "sentAddress"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: vm.sentAddress
            color: Theme.text
        }
    }

    AppTextButton {
        objectName: "backToLogin"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Back to Log In")
        onClicked: Navigation.router.go("/login")
    }
}
