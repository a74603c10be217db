import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    title: "CorvidHall"
    Material.theme: Material.Dark
    Material.accent: "#7C4DFF"
    color: "#1E222A"

    Label {
        anchors.centerIn: parent
        text: qsTr("Sign in")
    }
}
