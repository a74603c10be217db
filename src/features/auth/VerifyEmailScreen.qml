import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.Router

// The page at "/verify-email" that the verification link opens: built from the query values
// "status" and "message" of its location alone.
AuthPage {
    id: screen
    objectName: "verifyEmailScreen"

    readonly property var query: Navigation.router ? Navigation.router.query : ({})
    readonly property string status: query.status === undefined ? "" : String(query.status)
    readonly property string message: query.message === undefined ? "" : String(query.message)
    // "success", "error" or "invalid".
    readonly property string view: status === "success" ? "success" : status === "error" ? "error" : "invalid"
    readonly property color viewColor: view === "success" ? "#00E676" : view === "error" ? "#ED4245" : "#72767D"

    wordmarkGap: 48
    contentSpacing: 0

    Icon {
        objectName: "verifyIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        size: 80
        codePoint: screen.view === "success" ? Icons.circleCheckBig
                 : screen.view === "error" ? Icons.circleX : Icons.triangleAlert
        color: screen.viewColor
    }
    Item { width: 1; height: 24 }
    Label {
        objectName: "verifyTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: screen.view === "success" ? qsTr("Email Verified!")
            : screen.view === "error" ? qsTr("Verification Failed") : qsTr("Invalid Link")
        color: screen.view === "invalid" ? Theme.text : screen.viewColor
        font.pixelSize: 24
        font.weight: Font.Bold
    }
    Item { width: 1; height: 16 }
    Label {
        objectName: "verifyText"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: screen.view === "success" ? qsTr("Your account has been verified. You can now log in.")
            : screen.view === "error" ? (screen.message.length > 0 ? screen.message
                                                                   : qsTr("An error occurred during verification."))
            : qsTr("This verification link is not valid. Please request a new one.")
        color: Theme.text
        font.pixelSize: 16
    }
    Item { width: 1; height: 32 }

    AppButton {

        font.capitalization: Font.MixedCase
        objectName: "goToLogin"
        visible: screen.view === "success"
        width: parent.width
        color: "#7C4DFF"
        text: qsTr("Go to Login")
        onClicked: Navigation.router.go("/login?verified=true")
    }
    AppButton {
        font.capitalization: Font.MixedCase
        objectName: "requestNewLink"
        visible: screen.view !== "success"
        width: parent.width
        color: "#7C4DFF"
        text: qsTr("Request New Link")
        onClicked: Navigation.router.go("/verify-inbox")
    }
    Item { width: 1; height: screen.view !== "success" ? 16 : 0 }
    AppTextButton {
        objectName: "backToLogin"
        visible: screen.view !== "success"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Back to Login")
        onClicked: Navigation.router.go("/login")
    }
}
