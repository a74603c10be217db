import QtQuick
import CorvidHall.Layout
import CorvidHall.Theme

// The main window inside the shell route: the server rail on the left, the channel sidebar, the
// page content and the member panel on the right. Desktop (at least 1200 wide) shows all four
// with draggable dividers; tablet shows the rail, a 240 wide sidebar and the content. The panes
// are given as items and only moved, never rebuilt, when the layout changes, so the page keeps
// its state. Only the two widths are read from the preferences here.
// The tablet layout has no member column: there the headers' member buttons open the member panel
// over the right edge of the content (`toggleMembers`), below the page's 48 high header so that the
// button stays in view, leaving the page its whole width, until the button is pressed again, the
// page beside it is pressed or Escape is pressed. That panel is
// transient and leaves the stored visibility, the desktop column's, as it is.
Item {
    id: shell
    objectName: "appShell"

    property Item rail: null
    property Item sidebar: null
    property Item memberPanel: null
    property Item content: null

    readonly property int breakpoint: LayoutPreferences.breakpointOf(width)
    readonly property bool desktop: breakpoint === 2
    // Live drag offsets of the two dividers; back to 0 at each drag end and layout change.
    property real channelOffset: 0
    property real memberOffset: 0
    readonly property real channelWidthShown: desktop
        ? LayoutPreferences.clampWidth(LayoutPreferences.channelWidth + channelOffset) : 240
    readonly property real memberWidthShown: LayoutPreferences.clampWidth(LayoutPreferences.memberWidth + memberOffset)
    readonly property bool showsSidebar: sidebar !== null
    readonly property bool showsMemberPanel: desktop && memberPanel !== null
    // The member panel over the content in the tablet layout, below the page headers.
    property bool memberOverlayOpen: false
    readonly property real pageHeaderHeight: 48
    readonly property bool showsMemberOverlay: !desktop && memberOverlayOpen && memberPanel !== null
    // Whether the member panel is on screen, in either layout: what the member buttons show.
    readonly property bool membersShown: showsMemberPanel || showsMemberOverlay

    // The member buttons of the page headers: the stored visibility on the desktop, the panel over
    // the content on a tablet.
    function toggleMembers() {
        if (desktop)
            LayoutPreferences.setMemberPanelVisible(!LayoutPreferences.memberPanelVisible)
        else
            memberOverlayOpen = !memberOverlayOpen
    }

    // The share sheet opens from here (see ShareWatcher).
    signal openShare(string text, var files)

    onDesktopChanged: {
        channelOffset = 0
        memberOffset = 0
        memberOverlayOpen = false
    }

    ShareWatcher {
        window: shell.Window.window
        onOpenShare: function(text, files) { shell.openShare(text, files) }
    }

    function place(item, host) {
        if (!item)
            return
        item.parent = host
        item.anchors.fill = host
    }
    onRailChanged: place(rail, railPane)
    onSidebarChanged: place(sidebar, sidebarPane)
    onMemberPanelChanged: place(memberPanel, memberPane)
    onContentChanged: place(content, contentPane)
    Component.onCompleted: {
        place(rail, railPane)
        place(sidebar, sidebarPane)
        place(memberPanel, memberPane)
        place(content, contentPane)
    }

    Rectangle {
        id: railPane
        objectName: "railPane"
        width: 72
        height: parent.height
        color: "#0F1117"
    }

    Rectangle {
        id: sidebarPane
        objectName: "sidebarPane"
        visible: shell.showsSidebar
        x: railPane.width
        width: visible ? shell.channelWidthShown : 0
        height: parent.height
        color: "#171A21"
        clip: true
    }

    ResizableDivider {
        id: sidebarDivider
        objectName: "sidebarDivider"
        visible: shell.desktop && shell.showsSidebar
        x: sidebarPane.x + sidebarPane.width
        height: parent.height
        onDragged: function(dx) { shell.channelOffset += dx }
        onDragEnded: {
            LayoutPreferences.setChannelWidth(shell.channelWidthShown)
            shell.channelOffset = 0
        }
    }

    Item {
        id: contentPane
        objectName: "contentPane"
        x: sidebarDivider.visible ? sidebarDivider.x + sidebarDivider.width : sidebarPane.x + sidebarPane.width
        width: (memberDivider.visible ? memberDivider.x : shell.width) - x
        height: parent.height
        clip: true
    }

    ResizableDivider {
        id: memberDivider
        objectName: "memberDivider"
        visible: shell.showsMemberPanel
        x: memberPane.x - width
        height: parent.height
        onDragged: function(dx) { shell.memberOffset -= dx }
        onDragEnded: {
            LayoutPreferences.setMemberWidth(shell.memberWidthShown)
            shell.memberOffset = 0
        }
    }

    // Over the content on a tablet: a press beside the panel closes it (and goes no further).
    MouseArea {
        objectName: "memberOverlayScrim"
        visible: shell.showsMemberOverlay
        x: contentPane.x
        width: contentPane.width
        height: parent.height
        z: 2
        onPressed: shell.memberOverlayOpen = false
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.3
        }
    }
    // The shadow of the panel over the content, made while it is open.
    Loader {
        active: shell.showsMemberOverlay
        x: memberPane.x
        y: memberPane.y
        width: memberPane.width
        height: memberPane.height
        z: 2
        sourceComponent: Item {
            ElevationShadow { blur: 24; offset: 0; strength: 0.4; boxRadius: 0 }
        }
    }

    Rectangle {
        id: memberPane
        objectName: "memberPane"
        visible: shell.showsMemberPanel || shell.showsMemberOverlay
        // On a tablet as wide as the stored width, but never more than the content less a margin
        // to press beside it.
        width: shell.showsMemberPanel ? shell.memberWidthShown
             : shell.showsMemberOverlay ? Math.min(shell.memberWidthShown, Math.max(0, contentPane.width - 48)) : 0
        x: shell.width - width
        y: shell.showsMemberOverlay ? shell.pageHeaderHeight : 0
        height: parent.height - y
        z: shell.showsMemberOverlay ? 3 : 0
        color: "#171A21"
        clip: true
        focus: shell.showsMemberOverlay
        Keys.onEscapePressed: shell.memberOverlayOpen = false
    }
}
