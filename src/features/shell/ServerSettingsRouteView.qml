import QtQuick
import CorvidHall.Theme
import CorvidHall.Widgets

// The page of a server's settings location; the settings view arrives with the server
// settings feature.
Item {
    objectName: "serverSettingsView"
    property string serverId
    EmptyState {
        anchors.fill: parent
        codePoint: Icons.shield
        title: qsTr("Server settings")
        subtitle: qsTr("Server settings arrive in a later version")
    }
}
