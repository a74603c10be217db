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

    transientHeight: (rateLimitPanel.active ? rateLimitPanel.height + contentSpacing : 0)
                     + (banPanel.active ? banPanel.height + contentSpacing : 0)

    Label {
        objectName: "loginHeading"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Welcome back!")
        color: Theme.text
        font.pixelSize: 24
        font.weight: Font.Bold
    }

    // The error line keeps its room while empty, so the form below does not move.
    FieldError {
        objectName: "loginError"
        leftPadding: 0
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 14
        text: vm.errorMessage
    }

    // Made while the limit holds: the page's start loads none of its fonts and icons.
    Loader {
        id: rateLimitPanel
        active: vm.rateLimited
        visible: active
        width: parent.width
        sourceComponent: Component {
            Rectangle {
                objectName: "rateLimitPanel"
                height: limitColumn.implicitHeight + 24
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
                    Row {
                        spacing: 8
                        Icon {
                            objectName: "rateLimitIcon"
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: Icons.hourglass
                            size: 16
                            color: Theme.text
                        }
                        Label {
                            text: qsTr("Too many login attempts")
                            color: Theme.text
                            font.weight: Font.Bold
                        }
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
                        textFormat: Text.PlainText
                        text: vm.countdownText
                        color: Theme.text
                        font.pixelSize: 20
                    }
                }
            }
        }
    }

    // Made while the account is barred.
    Loader {
        id: banPanel
        active: vm.banned
        visible: active
        width: parent.width
        sourceComponent: Component {
            Rectangle {
                objectName: "banPanel"
                height: banColumn.implicitHeight + 24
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
                        textFormat: Text.PlainText
                        text: vm.banDetail.length > 0 ? vm.banDetail : qsTr("Dein Account wurde gesperrt.")
                        color: Theme.onError
                    }
                    Label {
                        objectName: "banEnd"
                        width: parent.width
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: vm.hasBanEnd ? qsTr("Entsperrt am: ") + vm.banEnd : qsTr("Dauerhaft gesperrt.")
                        color: Theme.onError
                    }
                }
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
            label: qsTr("Email")
            hasError: loginFieldError.text.length > 0
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            enabled: vm.formEnabled
            focus: true
            KeyNavigation.tab: passwordField
            onTextEdited: vm.clearError()
            onAccepted: passwordField.forceActiveFocus()
        }
        FieldError {
            id: loginFieldError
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
            label: qsTr("Password")
            hasError: passwordFieldError.text.length > 0
            echoMode: TextInput.Password
            passwordCharacter: "\u2022"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: vm.formEnabled
            KeyNavigation.tab: forgotButton
            onTextEdited: vm.clearError()
            onAccepted: vm.submit(loginField.text, passwordField.text)
        }
        FieldError {
            id: passwordFieldError
            objectName: "passwordFieldError"
            text: vm.fieldErrors.password || ""
        }
    }

    Item {
        width: parent.width
        height: forgotButton.implicitHeight
        AppTextButton {
            id: forgotButton
            objectName: "forgotPasswordButton"
            anchors.right: parent.right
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

    AppTextButton {
        objectName: "registerLink"
        anchors.horizontalCenter: parent.horizontalCenter
        focusPolicy: Qt.NoFocus
        text: qsTr("Don't have an account? Register")
        enabled: vm.formEnabled
        onClicked: Navigation.router.go("/register")
    }
}
