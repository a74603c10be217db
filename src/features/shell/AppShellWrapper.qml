import QtQuick
import CorvidHall.Theme
import CorvidHall.Router
import CorvidHall.Ui
import CorvidHall.Layout
import CorvidHall.Lifecycle
import CorvidHall.Shell
import CorvidHall.Presence
import CorvidHall.Widgets

// The frame of every signed-in page: the three-pane shell with the server rail, the channel
// sidebar (with the call bar under it), the member panel and the page of the matched child
// route, and below it the bottom call bar. Around it the resume reaction and the away detector.
Item {
    id: wrapper
    objectName: "appShellWrapper"

    // The location's path, without its query, and the nested navigator with the child page.
    property string location
    property Item child: null

    readonly property ShellWrapperModel model: shellModel
    // The member buttons of the page headers show and flip this (see AppShell).
    readonly property bool membersShown: shell.membersShown
    function toggleMembers() { shell.toggleMembers() }
    // The panel the page gets: the stored visibility decides on the desktop; a tablet opens the
    // panel over the content on demand.
    readonly property string panelKind: shell.desktop ? shellModel.memberPanel : shellModel.memberPanelKind

    ShellWrapperModel {
        id: shellModel
        location: wrapper.location
        router: Navigation.router
    }

    AppResumeReactor {
        window: wrapper.Window.window
    }

    AfkDetector {
        window: wrapper.Window.window
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    AppShell {
        id: shell
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bottomCallBar.top
        rail: ServerRail {
            model: shellModel
            onAdminRequested: Ui.showSettingsOverlay("qrc:/CorvidHall/Admin/AdminScreen.qml", qsTr("Admin Panel"))
        }
        sidebar: shellModel.showChannelSidebar ? sidebarPlace.item : null
        memberPanel: wrapper.panelKind === "groupDm" ? dmMemberPlace.item
                     : wrapper.panelKind !== "none" ? memberPlace.item : null
        content: contentHolder
        // Content shared by another application: the share sheet of the direct messages.
        onOpenShare: function(text, files) {
            Ui.pushFullscreenModal("qrc:/CorvidHall/Dms/ShareSheet.qml", { text: text, files: files })
        }
    }

    // The panes are made from their own files the first time the shell shows them, and kept from
    // then on (with their scroll positions); a page that shows none of them pays nothing for them.
    // They wait here, unseen, until the shell places them; a pane the shell has replaced hides.
    Item {
        visible: false
        FirstUseLoader {
            id: sidebarPlace
            wanted: shellModel.showChannelSidebar
            source: "SidebarWithVoiceBar.qml"
            onLoaded: {
                item.model = shellModel
                item.visible = Qt.binding(function() { return shell.sidebar === sidebarPlace.item })
            }
        }
        FirstUseLoader {
            id: memberPlace
            wanted: wrapper.panelKind === "server" && (shell.desktop || shell.memberOverlayOpen)
            source: "MemberPanelPlace.qml"
            onLoaded: {
                item.model = shellModel
                item.visible = Qt.binding(function() { return shell.memberPanel === memberPlace.item })
            }
        }
        FirstUseLoader {
            id: dmMemberPlace
            wanted: wrapper.panelKind === "groupDm" && (shell.desktop || shell.memberOverlayOpen)
            source: "qrc:/CorvidHall/Dms/DmMemberSidebarPanel.qml"
            onLoaded: {
                item.dmChannelId = Qt.binding(function() { return shellModel.activeDmId })
                item.visible = Qt.binding(function() { return shell.memberPanel === dmMemberPlace.item })
            }
        }
    }

    Item {
        id: contentHolder
        objectName: "shellContent"
        // Bottom sheets and menus opened from the page cover the content pane only.
        ViewHost {
            anchors.fill: parent
            z: 1
        }
    }

    // The bottom call bar: absent beside the channel sidebar (which has its own) and on the
    // friends page (which places its own), and made the first time a page shows it; the call bar
    // itself takes no room while no call runs.
    Rectangle {
        id: bottomCallBar
        objectName: "bottomCallBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: shellModel.showBottomCallBar
        height: visible && callBar.item ? callBar.item.height : 0
        color: "#1E222A"
        FirstUseLoader {
            id: callBar
            width: 312
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            wanted: shellModel.showBottomCallBar
            source: "CallBarPlace.qml"
        }
    }

    function attachChild() {
        if (!child)
            return
        child.parent = contentHolder
        child.anchors.fill = contentHolder
    }
    onChildChanged: attachChild()
    Component.onCompleted: attachChild()
}
