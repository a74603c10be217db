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

    // A rail tooltip's text: the name and the gateway's latency (or "DC"), as plain text.
    function statusTip(name, status) {
        return name + "  \u00B7  " + status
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
        Loader {
            active: dragProxy.Drag.active
            source: "RailDragPicture.qml"
            onLoaded: {
                item.server = Qt.binding(function() { return dragProxy.server })
                item.folderMini = Qt.binding(function() { return dragProxy.folderMini })
                item.folderColor = Qt.binding(function() { return dragProxy.folderColor })
            }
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
    // Whether `area` carries the dragged picture.
    function carries(area) {
        return dragProxy.Drag.active && dragProxy.owner === area
    }
    // The angle every tile rocks to while a drag runs, one animation for the whole rail.
    property real wiggleAngle: 0
    SequentialAnimation on wiggleAngle {
        running: railModel.dragging
        loops: Animation.Infinite
        NumberAnimation { from: -6.3; to: 6.3; duration: 180; easing.type: Easing.InOutSine }
        NumberAnimation { from: 6.3; to: -6.3; duration: 180; easing.type: Easing.InOutSine }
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

    // The rows' kinds are made with the first row: a first frame drawn before the servers arrive
    // reads none of their types.
    property QtObject rowKinds: null
    readonly property bool hasRows: railModel.rows.count > 0
    function makeRowKindsOnce() {
        if (hasRows && !rowKinds)
            rowKinds = Qt.createComponent("RailRowKinds.qml").createObject(rail, { rail: rail })
    }
    onHasRowsChanged: makeRowKindsOnce()
    Component.onCompleted: makeRowKindsOnce()

    // --- Layout ----------------------------------------------------------------------------
    Column {
        id: top
        y: 8
        width: parent.width
        spacing: 0

        // Made for an administrator only.
        Loader {
            active: railModel.isAdmin
            sourceComponent: RailTile {
                objectName: "railAdmin"
                selected: rail.adminSelected
                tip: "Admin Panel"
                onTapped: rail.adminRequested()
                HomeIcon { codePoint: Icons.shield; selected: rail.adminSelected }
            }
        }
        Item { width: 1; height: 6 }
        RailTile {
            objectName: "railHome"
            selected: rail.homeSelected
            badge: railModel.homeBadge
            tip: rail.statusTip("QOR", railModel.homeStatusText)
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
            sourceComponent: rail.rowKinds ? rail.rowKinds.of(kind) : null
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
            Loader {
                active: railModel.authBusy
                anchors.centerIn: parent
                sourceComponent: BusyIndicator {
                    running: true
                    width: 16
                    height: 16
                }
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
