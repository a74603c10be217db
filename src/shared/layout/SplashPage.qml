import QtQuick
import QtQuick.Controls

// Shown while the client does not yet know whether someone is signed in.
Item {
    objectName: "splashPage"

    BusyIndicator {
        objectName: "splashBusyIndicator"
        anchors.centerIn: parent
        running: true
    }
}
