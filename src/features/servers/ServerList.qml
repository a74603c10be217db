import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Router
import CorvidHall.Widgets
import CorvidHall.Servers

// The server rail: admin, home and mentions, the user's servers and folders in their layout
// (arranged by long-press drag and drop), the add-server button and the own avatar.
Rectangle {
    id: rail
    objectName: "serverList"

    property bool homeSelected: false
    property bool adminSelected: false
    property bool mentionsSelected: false
    readonly property ServerRailModel model: railModel

    signal serverSelected(string serverId)
    signal homeRequested()
    signal adminRequested()
    signal mentionsRequested()

    width: 72
    color: "#0F1117"

    ServerRailModel {
        id: railModel
        onLeaveFinished: function(serverId, error) {
            if (error.length > 0)
                Ui.showAppSnackBar(error)
            else if (Navigation.router)
                Navigation.router.go("/")
        }
    }

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
    function statusTip(text, ok) {
        return "<b><font color='" + (ok ? "#66BB6A" : "#EF5350") + "'>" + text + "</font></b>"
    }

    // --- Menus and dialogs -----------------------------------------------------------------
    function showServerMenu(serverId, windowPosition) {
        Ui.showAppMenu(rail, railModel.serverMenu(serverId), { globalPosition: windowPosition }).then(function(value) {
            if (value === undefined || value === null)
                return
            const name = railModel.serverNameOf(serverId)
            if (value === "mute")
                railModel.toggleServerMute(serverId)
            else if (value === "settings")
                RailActions.showServerSettings(serverId, name)
            else if (value === "invite")
                RailActions.showInviteDialog(serverId, railModel.inviteKeyOf(serverId))
            else if (value === "edit_profile")
                RailActions.showServerProfileDialog(serverId)
            else if (value === "report")
                RailActions.showReportSheet(rail, serverId)
            else if (value === "leave")
                Ui.showAppDialog(Qt.resolvedUrl("LeaveServerDialog.qml"), { serverName: name }).then(function(ok) {
                    if (ok === true)
                        railModel.leaveServer(serverId)
                })
        })
    }
    function openFolderEdit(folderId) {
        const info = railModel.folderInfo(folderId)
        Ui.showAppDialog(Qt.resolvedUrl("FolderEditDialog.qml"), { folderName: info.name || "", folderColor: info.color || "" })
          .then(function(result) {
              if (result && result.save === true)
                  railModel.editFolder(folderId, result.name, result.color)
          })
    }
    function showStatusMenu(windowPosition) {
        Ui.showAppMenu(rail, railModel.statusMenu(), { globalPosition: windowPosition }).then(function(value) {
            if (value)
                railModel.applyStatusSelection(value)
        })
    }

    // --- Dragging --------------------------------------------------------------------------
    // What the pointer carries: the dragged server's avatar or folder tile at 85 %.
    Item {
        id: dragProxy
        property var payload: ({})
        property var server: null
        property var folderMini: []
        property string folderColor
        property Item owner: null
        width: 48
        height: 48
        z: 100
        visible: Drag.active
        opacity: 0.85
        Drag.keys: ["rail"]
        ServerAvatar {
            visible: dragProxy.server !== null
            server: dragProxy.server
            size: 48
            superellipse: true
        }
        FolderTile {
            visible: dragProxy.server === null
            servers: dragProxy.folderMini
            tileColor: dragProxy.folderColor
        }
    }

    function beginDrag(area, mouse, payload, server, folderMini, folderColor) {
        const at = area.mapToItem(rail, 0, 0)
        dragProxy.x = at.x
        dragProxy.y = at.y
        dragProxy.payload = payload
        dragProxy.server = server
        dragProxy.folderMini = folderMini || []
        dragProxy.folderColor = folderColor || ""
        dragProxy.Drag.hotSpot = Qt.point(mouse.x, mouse.y)
        dragProxy.owner = area
        dragProxy.Drag.active = true
        railModel.setDragging(true)
    }
    // The carried picture follows the pointer, anchored where it was grabbed.
    function moveDrag(area, mouse) {
        if (dragProxy.owner !== area || !dragProxy.Drag.active)
            return
        const at = area.mapToItem(rail, mouse.x, mouse.y)
        dragProxy.x = at.x - dragProxy.Drag.hotSpot.x
        dragProxy.y = at.y - dragProxy.Drag.hotSpot.y
    }
    function endDrag(area, drop) {
        if (dragProxy.owner !== area || !dragProxy.Drag.active)
            return
        if (drop)
            dragProxy.Drag.drop()
        dragProxy.Drag.active = false
        dragProxy.owner = null
        railModel.setDragging(false)
    }

    // A long-press draggable with tap and secondary tap.
    component Draggable: MouseArea {
        id: area
        property var payload
        property var server: null
        property var folderMini: []
        property string folderColor
        readonly property bool dragged: dragProxy.Drag.active && dragProxy.owner === area
        signal tapped()
        signal secondaryTapped(point windowPosition)
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        pressAndHoldInterval: 90
        cursorShape: Qt.PointingHandCursor
        preventStealing: dragged
        onPressAndHold: function(mouse) {
            if (mouse.button === Qt.LeftButton)
                rail.beginDrag(area, mouse, payload, server, folderMini, folderColor)
        }
        onPositionChanged: function(mouse) { rail.moveDrag(area, mouse) }
        onReleased: function(mouse) { rail.endDrag(area, true) }
        onCanceled: rail.endDrag(area, false)
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton)
                area.secondaryTapped(area.mapToItem(null, mouse.x, mouse.y))
            else if (!dragged)
                area.tapped()
        }
    }

    // Rocks back and forth while a drag runs.
    component Wiggle: Item {
        id: wiggle
        default property alias content: inner.data
        width: 48
        height: 48
        Item {
            id: inner
            anchors.fill: parent
            transformOrigin: Item.Center
            SequentialAnimation on rotation {
                running: railModel.dragging
                loops: Animation.Infinite
                NumberAnimation { from: -6.3; to: 6.3; duration: 180; easing.type: Easing.InOutSine }
                NumberAnimation { from: 6.3; to: -6.3; duration: 180; easing.type: Easing.InOutSine }
                onRunningChanged: if (!running) inner.rotation = 0
            }
        }
    }

    // Made only while a drag hovers over its tile: every tile of the rail has one.
    component DropHighlight: Loader {
        property bool shown: false
        active: shown
        sourceComponent: Rectangle {
            color: "transparent"
            radius: 16
            border.width: 2
            border.color: "#7C4DFF"
        }
    }

    component Placeholder: SquirclePlaceholder {
        width: 48
        height: 48
    }

    component HomeIcon: Item {
        property int codePoint
        property bool selected
        anchors.fill: parent
        ShapedImage {
            anchors.fill: parent
            shape: ShapedImage.Superellipse
            fillColor: parent.selected ? "#7C4DFF" : "#171A21"
        }
        Icon {
            anchors.centerIn: parent
            codePoint: parent.codePoint
            size: 22
            color: "white"
        }
    }

    // --- Layout ----------------------------------------------------------------------------
    Column {
        id: top
        y: 8
        width: parent.width
        spacing: 0

        RailTile {
            objectName: "railAdmin"
            visible: railModel.isAdmin
            height: visible ? 48 : 0
            selected: rail.adminSelected
            tip: "Admin Panel"
            onTapped: rail.adminRequested()
            HomeIcon { codePoint: Icons.shield; selected: rail.adminSelected }
        }
        Item { width: 1; height: 6 }
        RailTile {
            objectName: "railHome"
            selected: rail.homeSelected
            badge: railModel.homeBadge
            tip: "<b>QOR&nbsp;&nbsp;</b>" + rail.statusTip(railModel.homeStatusText, railModel.homeStatusOk)
            onTapped: rail.homeRequested()
            HomeIcon { codePoint: Icons.house; selected: rail.homeSelected }
        }
        Item { width: 1; height: 6 }
        RailTile {
            objectName: "railMentions"
            selected: rail.mentionsSelected
            badge: railModel.mentionsBadge
            tip: qsTr("Mentions")
            onTapped: rail.mentionsRequested()
            HomeIcon { codePoint: Icons.atSign; selected: rail.mentionsSelected }
        }
    }

    ListView {
        id: dragRail
        objectName: "railList"
        anchors.top: top.bottom
        anchors.bottom: bottom.top
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: railModel.rows
        interactive: !railModel.dragging
        delegate: Loader {
            id: row
            required property int index
            required property string kind
            required property string serverId
            required property var server
            required property string folderId
            required property string fromFolderId
            required property string name
            required property string color
            required property var miniServers
            required property string badge
            required property string dotColor
            required property string statusText
            required property bool statusOk
            required property bool selected
            required property int gap
            required property bool inFolder
            required property bool lastInFolder
            width: dragRail.width
            sourceComponent: kind === "gap" ? gapRow
                           : kind === "server" ? serverRow
                           : kind === "folder" ? folderRow
                           : kind === "folderHeader" ? folderHeaderRow
                           : kind === "memberGap" ? memberGapRow : missingRow
        }
    }

    // An edge of the list fades out where more tiles lie beyond it: the rail's own colour laid
    // over the last 2.5 % of the list, which on the plain rail looks like the tiles fading, without
    // drawing the whole list into a layer first.
    Rectangle {
        objectName: "railFadeTop"
        anchors.top: dragRail.top
        width: dragRail.width
        height: dragRail.height * 0.025
        visible: !dragRail.atYBeginning
        gradient: Gradient {
            GradientStop { position: 0.0; color: rail.color }
            GradientStop { position: 1.0; color: Qt.rgba(rail.color.r, rail.color.g, rail.color.b, 0) }
        }
    }
    Rectangle {
        objectName: "railFadeBottom"
        anchors.bottom: dragRail.bottom
        width: dragRail.width
        height: dragRail.height * 0.025
        visible: !dragRail.atYEnd
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(rail.color.r, rail.color.g, rail.color.b, 0) }
            GradientStop { position: 1.0; color: rail.color }
        }
    }

    // The panel of an open folder, drawn in pieces by each of its rows.
    // One slice of an open folder's panel. The end slices are one rounded rectangle cut by the
    // slice, so a translucent folder colour is painted once everywhere.
    component PanelPiece: Item {
        property bool first: false
        property bool last: false
        readonly property bool rounded: first || last
        x: 8
        width: 56
        height: parent.height
        clip: rounded
        Rectangle {
            width: parent.width
            height: parent.height + (parent.rounded && !(parent.first && parent.last) ? 18 : 0)
            y: parent.last && !parent.first ? -18 : 0
            radius: parent.rounded ? 18 : 0
            color: parent.parent.panelColor
        }
    }

    Component {
        id: gapRow
        Item {
            id: gapItem
            readonly property int gap: parent.gap
            readonly property bool hoverAccepted: target.containsDrag && target.ok
            height: hoverAccepted ? 56 : railModel.dragging ? 16 : 6
            Behavior on height { NumberAnimation { duration: 90; easing.type: Easing.OutCubic } }
            Placeholder { x: 12; y: 4; visible: gapItem.hoverAccepted }
            DropArea {
                id: target
                property bool ok: false
                anchors.fill: parent
                keys: ["rail"]
                onEntered: function(drag) { ok = railModel.acceptsAtGap(drag.source.payload); drag.accepted = ok }
                onExited: ok = false
                onDropped: function(drop) {
                    ok = false
                    railModel.dropAtGap(drop.source.payload, gapItem.gap)
                    drop.accept()
                }
            }
        }
    }

    Component {
        id: serverRow
        Item {
            id: slot
            readonly property var row: parent
            property color panelColor: row.color
            height: 48
            PanelPiece { visible: slot.row.inFolder }
            RailTile {
                id: tile
                objectName: "railServer_" + slot.row.serverId
                selected: slot.row.selected
                badge: slot.row.badge
                opacity: grab.dragged ? 0.3 : 1
                Wiggle {
                    ServerAvatar {
                        server: slot.row.server
                        size: 48
                        superellipse: true
                    }
                }
                // The connection dot, on the tile's bottom right corner.
                Rectangle {
                    objectName: "railDot"
                    visible: slot.row.dotColor.length > 0
                    x: 48 - 10
                    y: 48 - 10
                    width: 12
                    height: 12
                    radius: 6
                    color: visible ? slot.row.dotColor : "transparent"
                    border.width: 2
                    border.color: "#1E222A"
                }
                DropHighlight {
                    x: -2; y: -2; width: 52; height: 52
                    shown: !slot.row.inFolder && onServer.containsDrag && onServer.ok
                }
            }
            Draggable {
                id: grab
                x: 12
                width: 48
                height: 48
                payload: ({ serverId: slot.row.serverId, fromFolderId: slot.row.fromFolderId })
                server: slot.row.server
                onTapped: {
                    railModel.selectServer(slot.row.serverId)
                    rail.serverSelected(slot.row.serverId)
                }
                onSecondaryTapped: function(p) { rail.showServerMenu(slot.row.serverId, p) }
                RailToolTip {
                    shown: parent.containsMouse && !railModel.dragging
                    delay: 600
                    text: "<b>" + rail.escaped(slot.row.name) + "</b>&nbsp;&nbsp;" + rail.statusTip(slot.row.statusText, slot.row.statusOk)
                }
            }
            DropArea {
                id: onServer
                property bool ok: false
                enabled: !slot.row.inFolder
                x: 12; width: 48; height: 48
                keys: ["rail"]
                onEntered: function(d) { ok = railModel.acceptsOnServer(d.source.payload, slot.row.serverId); d.accepted = ok }
                onExited: ok = false
                onDropped: function(d) {
                    ok = false
                    railModel.dropOnServer(d.source.payload, slot.row.serverId)
                    d.accept()
                }
            }
        }
    }

    Component {
        id: folderRow
        Item {
            id: slot
            readonly property var row: parent
            height: 48
            RailTile {
                id: tile
                objectName: "railFolder_" + slot.row.folderId
                badge: slot.row.badge
                opacity: grab.dragged ? 0.3 : 1
                Wiggle {
                    FolderTile {
                        servers: slot.row.miniServers
                        tileColor: slot.row.color
                    }
                }
                DropHighlight {
                    x: -2; y: -2; width: 52; height: 52
                    shown: onFolder.containsDrag && onFolder.ok
                }
            }
            Draggable {
                id: grab
                x: 12
                width: 48
                height: 48
                payload: ({ folderId: slot.row.folderId })
                folderMini: slot.row.miniServers
                folderColor: slot.row.color
                onTapped: railModel.setFolderCollapsed(slot.row.folderId, false)
                onSecondaryTapped: rail.openFolderEdit(slot.row.folderId)
                RailToolTip {
                    shown: parent.containsMouse && slot.row.name.length > 0 && !railModel.dragging
                    delay: 400
                    text: slot.row.name
                }
            }
            DropArea {
                id: onFolder
                property bool ok: false
                x: 12; width: 48; height: 48
                keys: ["rail"]
                onEntered: function(d) { ok = railModel.dragging && railModel.acceptsOnFolder(d.source.payload); d.accepted = ok }
                onExited: ok = false
                onDropped: function(d) {
                    ok = false
                    railModel.dropOnFolder(d.source.payload, slot.row.folderId)
                    d.accept()
                }
            }
        }
    }

    Component {
        id: folderHeaderRow
        Item {
            id: slot
            readonly property var row: parent
            property color panelColor: row.color
            height: 52
            PanelPiece { first: true }
            Item {
                id: square
                objectName: "railFolderHeader_" + slot.row.folderId
                x: 14; y: 6
                width: 44; height: 44
                MiniGrid { anchors.centerIn: parent; servers: slot.row.miniServers }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    radius: 12
                    border.width: 2
                    border.color: "#7C4DFF"
                    visible: onHeader.containsDrag && onHeader.ok
                }
                MouseArea {
                    id: headerArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    cursorShape: Qt.PointingHandCursor
                    onClicked: function(mouse) {
                        if (mouse.button === Qt.RightButton)
                            rail.openFolderEdit(slot.row.folderId)
                        else
                            railModel.setFolderCollapsed(slot.row.folderId, true)
                    }
                    RailToolTip {
                        shown: parent.containsMouse && slot.row.name.length > 0
                        delay: 400
                        text: slot.row.name
                    }
                }
                DropArea {
                    id: onHeader
                    property bool ok: false
                    anchors.fill: parent
                    keys: ["rail"]
                    onEntered: function(d) { ok = railModel.acceptsOnFolder(d.source.payload); d.accepted = ok }
                    onExited: ok = false
                    onDropped: function(d) {
                        ok = false
                        railModel.dropOnFolder(d.source.payload, slot.row.folderId)
                        d.accept()
                    }
                }
            }
        }
    }

    Component {
        id: memberGapRow
        Item {
            id: gapItem
            readonly property var row: parent
            property color panelColor: row.color
            readonly property bool hoverAccepted: target.containsDrag && target.ok
            height: (hoverAccepted ? 56 : railModel.dragging ? 12 : 4) + (row.lastInFolder ? 6 : 0)
            Behavior on height { NumberAnimation { duration: 90; easing.type: Easing.OutCubic } }
            PanelPiece { last: gapItem.row.lastInFolder }
            Placeholder { x: 12; y: 4; visible: gapItem.hoverAccepted }
            DropArea {
                id: target
                property bool ok: false
                x: 12; width: 48; height: parent.height
                keys: ["rail"]
                onEntered: function(d) { ok = railModel.acceptsOnFolder(d.source.payload); d.accepted = ok }
                onExited: ok = false
                onDropped: function(d) {
                    ok = false
                    railModel.dropAtMemberGap(d.source.payload, gapItem.row.folderId, gapItem.row.gap)
                    d.accept()
                }
            }
        }
    }

    Component {
        id: missingRow
        Item {
            property color panelColor: parent.color
            height: 48
            PanelPiece {}
        }
    }

    // --- Bottom ----------------------------------------------------------------------------
    Column {
        id: bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: parent.width

        Item {
            objectName: "railAddServer"
            width: 72
            height: 48
            ShapedImage {
                x: 12
                width: 48
                height: 48
                shape: ShapedImage.Superellipse
                fillColor: "#171A21"
            }
            Icon {
                x: 12 + (48 - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.plus
                size: 24
                color: "#00E676"
            }
            MouseArea {
                x: 12; width: 48; height: 48
                cursorShape: Qt.PointingHandCursor
                hoverEnabled: true
                onClicked: Ui.showAppModalBottomSheet(rail, Qt.resolvedUrl("AddServerSheet.qml"), {})
                RailToolTip {
                    shown: parent.containsMouse
                    delay: 400
                    text: qsTr("Add a Server")
                }
            }
        }
        Item { width: 1; height: 6 }
        Item {
            objectName: "railOwnAvatar"
            width: 72
            height: railModel.signedIn ? 48 : railModel.authBusy ? 32 : 0
            UserAvatar {
                visible: railModel.signedIn
                x: 12
                user: railModel.user
                size: 48
                superellipse: true
            }
            PresenceIndicator {
                objectName: "ownPresence"
                visible: railModel.signedIn
                diameter: 14.4
                x: 12 + 48 - width + 1
                y: 48 - height + 1
                status: railModel.ownStatus
            }
            BusyIndicator {
                visible: railModel.authBusy
                running: visible
                anchors.centerIn: parent
                width: 16
                height: 16
            }
            MouseArea {
                enabled: railModel.signedIn
                x: 12; width: 48; height: 48
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                cursorShape: Qt.PointingHandCursor
                onClicked: function(mouse) {
                    if (mouse.button === Qt.RightButton)
                        rail.showStatusMenu(mapToItem(null, mouse.x, mouse.y))
                    else
                        RailActions.showUserSettings()
                }
                RailToolTip {
                    shown: parent.containsMouse
                    delay: 400
                    text: railModel.userTooltip
                }
            }
        }
    }
}
