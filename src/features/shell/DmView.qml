import QtQuick
import QtQuick.Controls
import CorvidHall.Dms

// The page of a direct-message location: a centred progress indicator until the direct-message
// list holds the routed id, then the direct-message screen of that record.
Item {
    id: view
    objectName: "dmView"
    property string dmChannelId

    DmsModel {
        id: dms
        property int revision: 0
        onChanged: revision++
    }
    readonly property bool known: dms.revision >= 0 && dmChannelId.length > 0 && dms.contains(dmChannelId)

    BusyIndicator {
        anchors.centerIn: parent
        visible: !view.known
        running: visible
    }
    Loader {
        anchors.fill: parent
        active: view.known
        sourceComponent: DmScreen {
            dmChannelId: view.dmChannelId
        }
    }
}
