import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Router
import CorvidHall.Auth

// The page at "/verify-inbox" that waits for the address to be verified.
AuthPage {
    id: screen
    objectName: "verifyInboxScreen"

    // From the route: the query values "email" (may be absent) and "verified" = "true".
    property var email
    property bool verified: false

    readonly property VerifyInboxViewModel model: vm
    readonly property string address: email === undefined || email === null ? "" : String(email)

    VerifyInboxViewModel {
        id: vm
        router: Navigation.router
        email: screen.address
        verified: screen.verified
    }

    Component.onCompleted: vm.pageReady(screen)

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        codePoint: Icons.mail
        size: 64
        color: Theme.primary
    }
    Label {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Check your email")
        color: Theme.text
        font.pixelSize: 22
        font.weight: Font.Bold
    }
    Label {
        objectName: "verifyInboxText"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: screen.address.length > 0 ? qsTr("We've sent a verification link to ") + screen.address
                                        : qsTr("We've sent a verification link to your email address.")
        color: Theme.muted
    }

    // The outcome of a resend; its line keeps its room while empty, so the button does not move.
    Item {
        width: parent.width
        height: Math.max(resendSuccess.visible ? resendSuccess.implicitHeight : 0,
                         resendError.visible ? resendError.implicitHeight : 0, outcomeMetrics.height)
        FontMetrics { id: outcomeMetrics; font: resendSuccess.font }
        Label {
            id: resendSuccess
            objectName: "resendSuccess"
            width: parent.width
            visible: vm.successMessage.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: vm.successMessage
            color: Theme.primary
        }
        Label {
            id: resendError
            objectName: "resendError"
            width: parent.width
            visible: vm.resendError.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: vm.resendError
            color: Theme.error
        }
    }

    Item {
        width: parent.width
        height: 44
        AppButton {
            font.capitalization: Font.MixedCase
            objectName: "resendButton"
            anchors.fill: parent
            visible: !vm.sending
            enabled: vm.canResend
            text: qsTr("Resend verification email")
            onClicked: vm.resend()
        }
        BusyIndicator {
            objectName: "resendProgress"
            anchors.centerIn: parent
            visible: vm.sending
            running: visible
        }
    }

    AppTextButton {
        objectName: "backToLogin"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Back to Login")
        onClicked: Navigation.router.go("/login")
    }
}
