import QtQuick
import QtQuick.Controls

// A strip at the top of the window that offers a downloaded update. It stays hidden while no
// update is ready (`updateReady` is set by the updater).
Rectangle {
    id: banner
    property bool updateReady: false
    signal applyRequested()

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.top: parent.top
    height: updateReady ? 36 : 0
    visible: updateReady
    color: "#7C4DFF"

    Label {
        anchors.centerIn: parent
        text: qsTr("An update is ready — restart to apply it")
        color: "white"
    }

    MouseArea {
        anchors.fill: parent
        onClicked: banner.applyRequested()
    }
}
