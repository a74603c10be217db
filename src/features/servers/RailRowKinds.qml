import QtQuick
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Servers

// The rows of the server rail, one component of each kind: a gap to drop into, a server, a folder
// (closed, or the header of an open one), a gap between the servers of an open folder, or a server
// not known (yet). The rail makes one of these with its first row, so that a first frame drawn
// before the servers arrive reads none of their types. A row is made in the rail's row loader
// (its parent), which holds the row's fields.
QtObject {
    id: kinds

    property ServerList rail
    readonly property ServerRailModel railModel: rail ? rail.model : null

    function of(kind) {
        return kind === "gap" ? gapRow
             : kind === "server" ? serverRow
             : kind === "folder" ? folderRow
             : kind === "folderHeader" ? folderHeaderRow
             : kind === "memberGap" ? memberGapRow : missingRow
    }

    // A long-press draggable with tap and secondary tap.
    component Draggable: MouseArea {
        id: area
        property var payload
        property var server: null
        property var folderMini: []
        property string folderColor
        readonly property bool dragged: kinds.rail.carries(area)
        signal tapped()
        signal secondaryTapped(point windowPosition)
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        pressAndHoldInterval: 90
        cursorShape: Qt.PointingHandCursor
        preventStealing: dragged
        onPressAndHold: function(mouse) {
            if (mouse.button === Qt.LeftButton)
                kinds.rail.beginDrag(area, mouse, payload, server, folderMini, folderColor)
        }
        onPositionChanged: function(mouse) { kinds.rail.moveDrag(area, mouse) }
        onReleased: function(mouse) { kinds.rail.endDrag(area, true) }
        onCanceled: kinds.rail.endDrag(area, false)
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton)
                area.secondaryTapped(area.mapToItem(null, mouse.x, mouse.y))
            else if (!dragged)
                area.tapped()
        }
    }

    // Rocks back and forth (with the whole rail) while a drag runs.
    component Wiggle: Item {
        id: wiggle
        default property alias content: inner.data
        width: 48
        height: 48
        Item {
            id: inner
            anchors.fill: parent
            transformOrigin: Item.Center
            rotation: kinds.railModel.dragging ? kinds.rail.wiggleAngle : 0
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

    readonly property Component gapRow: Item {
        id: gapItem
        readonly property int gap: parent.gap
        readonly property bool hoverAccepted: target.containsDrag && target.ok
        height: hoverAccepted ? 56 : kinds.railModel.dragging ? 16 : 6
        Behavior on height { NumberAnimation { duration: 90; easing.type: Easing.OutCubic } }
        Placeholder { x: 12; y: 4; visible: gapItem.hoverAccepted }
        DropArea {
            id: target
            property bool ok: false
            anchors.fill: parent
            keys: ["rail"]
            onEntered: function(drag) { ok = kinds.railModel.acceptsAtGap(drag.source.payload); drag.accepted = ok }
            onExited: ok = false
            onDropped: function(drop) {
                ok = false
                kinds.railModel.dropAtGap(drop.source.payload, gapItem.gap)
                drop.accept()
            }
        }
    }

    readonly property Component serverRow: Item {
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
                kinds.railModel.selectServer(slot.row.serverId)
                kinds.rail.serverSelected(slot.row.serverId)
            }
            onSecondaryTapped: function(p) { kinds.rail.showServerMenu(slot.row.serverId, p) }
            RailToolTip {
                shown: parent.containsMouse && !kinds.railModel.dragging
                delay: 600
                text: kinds.rail.statusTip(slot.row.name, slot.row.statusText)
            }
        }
        DropArea {
            id: onServer
            property bool ok: false
            enabled: !slot.row.inFolder
            x: 12; width: 48; height: 48
            keys: ["rail"]
            onEntered: function(d) { ok = kinds.railModel.acceptsOnServer(d.source.payload, slot.row.serverId); d.accepted = ok }
            onExited: ok = false
            onDropped: function(d) {
                ok = false
                kinds.railModel.dropOnServer(d.source.payload, slot.row.serverId)
                d.accept()
            }
        }
    }

    readonly property Component folderRow: Item {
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
            onTapped: kinds.railModel.setFolderCollapsed(slot.row.folderId, false)
            onSecondaryTapped: kinds.rail.openFolderEdit(slot.row.folderId)
            RailToolTip {
                shown: parent.containsMouse && slot.row.name.length > 0 && !kinds.railModel.dragging
                delay: 400
                text: slot.row.name
            }
        }
        DropArea {
            id: onFolder
            property bool ok: false
            x: 12; width: 48; height: 48
            keys: ["rail"]
            onEntered: function(d) { ok = kinds.railModel.dragging && kinds.railModel.acceptsOnFolder(d.source.payload); d.accepted = ok }
            onExited: ok = false
            onDropped: function(d) {
                ok = false
                kinds.railModel.dropOnFolder(d.source.payload, slot.row.folderId)
                d.accept()
            }
        }
    }

    readonly property Component folderHeaderRow: Item {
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
                        kinds.rail.openFolderEdit(slot.row.folderId)
                    else
                        kinds.railModel.setFolderCollapsed(slot.row.folderId, true)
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
                onEntered: function(d) { ok = kinds.railModel.acceptsOnFolder(d.source.payload); d.accepted = ok }
                onExited: ok = false
                onDropped: function(d) {
                    ok = false
                    kinds.railModel.dropOnFolder(d.source.payload, slot.row.folderId)
                    d.accept()
                }
            }
        }
    }

    readonly property Component memberGapRow: Item {
        id: gapItem
        readonly property var row: parent
        property color panelColor: row.color
        readonly property bool hoverAccepted: target.containsDrag && target.ok
        height: (hoverAccepted ? 56 : kinds.railModel.dragging ? 12 : 4) + (row.lastInFolder ? 6 : 0)
        Behavior on height { NumberAnimation { duration: 90; easing.type: Easing.OutCubic } }
        PanelPiece { last: gapItem.row.lastInFolder }
        Placeholder { x: 12; y: 4; visible: gapItem.hoverAccepted }
        DropArea {
            id: target
            property bool ok: false
            x: 12; width: 48; height: parent.height
            keys: ["rail"]
            onEntered: function(d) { ok = kinds.railModel.acceptsOnFolder(d.source.payload); d.accepted = ok }
            onExited: ok = false
            onDropped: function(d) {
                ok = false
                kinds.railModel.dropAtMemberGap(d.source.payload, gapItem.row.folderId, gapItem.row.gap)
                d.accept()
            }
        }
    }

    readonly property Component missingRow: Item {
        property color panelColor: parent.color
        height: 48
        PanelPiece {}
    }
}
