import QtQuick
import CorvidHall.Theme
import CorvidHall.Widgets

// The admin console's place in the settings overlay, until the console arrives.
Item {
    implicitWidth: 640
    implicitHeight: 420
    EmptyState {
        anchors.fill: parent
        codePoint: Icons.shield
        title: qsTr("Admin Panel")
        subtitle: qsTr("The admin console arrives in a later version")
    }
}
