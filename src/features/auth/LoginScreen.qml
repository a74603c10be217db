import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Router
import CorvidHall.Auth

// The sign-in page at "/login".
AuthPage {
    id: screen
    objectName: "loginScreen"

    readonly property LoginViewModel model: vm
    readonly property bool verifiedReturn: Navigation.router !== null
                                           && Navigation.router.query.verified === "true"

    LoginViewModel {
        id: vm
        router: Navigation.router
    }

    Component.onCompleted: vm.pageReady(screen)

    Label {
        objectName: "loginHeading"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Welcome back!")
        color: Theme.text
        font.pixelSize: 24
        font.weight: Font.Bold
    }

    Label {
        objectName: "loginError"
        width: parent.width
        visible: vm.errorMessage.length > 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: vm.errorMessage
        color: Theme.error
    }

    Rectangle {
        objectName: "rateLimitPanel"
        visible: vm.rateLimited
        width: parent.width
        height: visible ? limitColumn.implicitHeight + 24 : 0
        radius: Theme.brMd
        color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.18)
        border.color: Theme.error
        border.width: 1

        Column {
            id: limitColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 4
            Label {
                text: "\u23F3  " + qsTr("Too many login attempts")
                color: Theme.text
                font.weight: Font.Bold
            }
            Label {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Please wait before trying again.")
                color: Theme.text
            }
            Label {
                objectName: "rateLimitCountdown"
                visible: vm.countdownText.length > 0
                text: vm.countdownText
                color: Theme.text
                font.pixelSize: 20
            }
        }
    }

    Rectangle {
        objectName: "banPanel"
        visible: vm.banned
        width: parent.width
        height: visible ? banColumn.implicitHeight + 24 : 0
        radius: Theme.brMd
        color: Theme.error

        Column {
            id: banColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 4
            Label {
                text: qsTr("Account gesperrt")
                color: Theme.onError
                font.weight: Font.Bold
            }
            Label {
                objectName: "banDetail"
                width: parent.width
                wrapMode: Text.Wrap
                text: vm.banDetail.length > 0 ? vm.banDetail : qsTr("Dein Account wurde gesperrt.")
                color: Theme.onError
            }
            Label {
                objectName: "banEnd"
                width: parent.width
                wrapMode: Text.Wrap
                text: vm.hasBanEnd ? qsTr("Entsperrt am: ") + vm.banEnd : qsTr("Dauerhaft gesperrt.")
                color: Theme.onError
            }
        }
    }

    Label {
        objectName: "verifiedLine"
        visible: screen.verifiedReturn
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("Email verified successfully! You can now log in.")
        color: Theme.primary
    }

    Column {
        width: parent.width
        spacing: 4

        AppTextField {
            id: loginField
            objectName: "login_field"
            width: parent.width
            placeholderText: qsTr("Email")
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            enabled: vm.formEnabled
            focus: true
            KeyNavigation.tab: passwordField
            onTextEdited: vm.clearError()
            onAccepted: passwordField.forceActiveFocus()
        }
        FieldError {
            objectName: "loginFieldError"
            text: vm.fieldErrors.login || vm.fieldErrors.email || ""
        }
    }

    Column {
        width: parent.width
        spacing: 4

        AppTextField {
            id: passwordField
            objectName: "password_field"
            width: parent.width
            placeholderText: qsTr("Password")
            echoMode: TextInput.Password
            passwordCharacter: "\u2022"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: vm.formEnabled
            KeyNavigation.tab: forgotButton
            onTextEdited: vm.clearError()
            onAccepted: vm.submit(loginField.text, passwordField.text)
        }
        FieldError {
            objectName: "passwordFieldError"
            text: vm.fieldErrors.password || ""
        }
    }

    Item {
        width: parent.width
        height: forgotButton.implicitHeight
        Button {
            id: forgotButton
            objectName: "forgotPasswordButton"
            anchors.right: parent.right
            flat: true
            font.capitalization: Font.MixedCase
            text: qsTr("Forgot Password?")
            enabled: vm.formEnabled
            onClicked: Navigation.router.go("/forgot-password")
        }
    }

    Item {
        width: parent.width
        height: 44
        AppButton {
            font.capitalization: Font.MixedCase
            objectName: "login_button"
            anchors.fill: parent
            visible: !vm.loading
            focusPolicy: Qt.NoFocus
            text: qsTr("Log In")
            enabled: vm.loginEnabled
            onClicked: vm.submit(loginField.text, passwordField.text)
        }
        BusyIndicator {
            objectName: "loginProgress"
            anchors.centerIn: parent
            visible: vm.loading
            running: visible
        }
    }

    Button {
        objectName: "registerLink"
        anchors.horizontalCenter: parent.horizontalCenter
        flat: true
        font.capitalization: Font.MixedCase
        focusPolicy: Qt.NoFocus
        text: qsTr("Don't have an account? Register")
        enabled: vm.formEnabled
        onClicked: Navigation.router.go("/register")
    }
}
