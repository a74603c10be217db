import QtQuick
import QtQuick.Controls

// The page of a server location: a centred progress indicator while the wrapper picks the
// channel to open.
Item {
    objectName: "serverView"
    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }
}
