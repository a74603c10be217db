import QtQuick
import QtQuick.Controls
import CorvidHall.Dms
import CorvidHall.Layout
import CorvidHall.Shell

// The page of a direct-message location: a centred progress indicator until the direct-message
// list holds the routed id, then the direct-message screen of that record.
Item {
    id: view
    objectName: "dmView"
    property string dmChannelId

    // The shell frame around the page (AppShellWrapper), which owns the member panel.
    readonly property Item frame: {
        for (let p = parent; p; p = p.parent) {
            if (p.model && p.model instanceof ShellWrapperModel)
                return p
        }
        return null
    }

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
            membersShown: view.frame ? view.frame.membersShown : LayoutPreferences.memberPanelVisible
            toggleMembers: function() {
                if (view.frame)
                    view.frame.toggleMembers()
                else
                    LayoutPreferences.setMemberPanelVisible(!LayoutPreferences.memberPanelVisible)
            }
        }
    }
}
