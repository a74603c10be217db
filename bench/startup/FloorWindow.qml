import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The floor of the start-up benchmark: a Material window of the client's size holding the controls
// of the sign-in page (a heading, two text fields, a button, two links).
ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    color: "#1E222A"
    Material.theme: Material.Dark

    ColumnLayout {
        anchors.centerIn: parent
        width: 360
        spacing: 12

        Label { text: "Welcome back"; font.pixelSize: 24; font.bold: true; Layout.alignment: Qt.AlignHCenter }
        TextField { placeholderText: "Email"; Layout.fillWidth: true }
        TextField { placeholderText: "Password"; echoMode: TextInput.Password; Layout.fillWidth: true }
        Button { text: "Log In"; highlighted: true; Layout.fillWidth: true }
        Button { text: "Forgot your password?"; flat: true }
        Button { text: "Register"; flat: true }
    }
}
