import QtQuick
import QtQuick.Controls

// The page of a direct-message location: the conversation once its channel is in the list, a
// centred progress indicator until then. The conversation screen arrives with direct messages.
Item {
    objectName: "dmView"
    property string dmChannelId
    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }
}
