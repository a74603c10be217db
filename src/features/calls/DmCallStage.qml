import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.Calls

// The stage of a running direct-message call: the title with a close button, one tile per
// participant (their camera, else their avatar with a speaking ring) and per screen share, the
// call's controls along the bottom; "Calling…" or "Connecting…" while nobody is in it yet. A tap
// on a video tile pins it large; a second tap lets it go.
Rectangle {
    id: stage
    objectName: "dmCallStage"
    color: Theme.background

    signal close()
    property string pinnedId: ""

    DmCallModel {
        id: call
    }

    Item {
        id: header
        width: parent.width
        height: 52
        Label {
            objectName: "dmCallStageTitle"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: closeButton.left
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: call.title
            elide: Text.ElideRight
            color: Theme.text
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        AppIconButton {
            id: closeButton
            objectName: "dm_call_stage_close"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            codePoint: Icons.x
            toolTip: qsTr("Close")
            onClicked: stage.close()
        }
    }

    Label {
        objectName: "dmCallStageEmpty"
        anchors.centerIn: tilesArea
        visible: call.tiles.count === 0
        textFormat: Text.PlainText
        text: call.emptyText
        color: Theme.muted
        font.pixelSize: 16
    }

    Item {
        id: tilesArea
        anchors.top: header.bottom
        anchors.bottom: controlsBar.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12

        readonly property int count: call.tiles.count
        readonly property bool hasPinned: stage.pinnedId.length > 0
        // The most even grid for the tiles at a 16:9 shape.
        readonly property int columns: {
            let best = 1
            let bestSize = 0
            for (let c = 1; c <= Math.max(1, count); ++c) {
                const rows = Math.ceil(count / c)
                const w = (width - (c - 1) * 8) / c
                const h = (height - (rows - 1) * 8) / rows
                const size = Math.min(w, h * 16 / 9)
                if (size > bestSize) {
                    bestSize = size
                    best = c
                }
            }
            return best
        }

        Grid {
            id: grid
            anchors.centerIn: parent
            columns: tilesArea.columns
            spacing: 8
            Repeater {
                model: call.tiles
                delegate: Rectangle {
                    id: tile
                    required property string id
                    required property string kind
                    required property string name
                    required property var identity
                    required property bool isSelf
                    required property bool speaking
                    required property bool micLive
                    readonly property bool pinned: stage.pinnedId === id
                    readonly property int rows: Math.ceil(tilesArea.count / tilesArea.columns)
                    readonly property real cellW: Math.min((tilesArea.width - (tilesArea.columns - 1) * 8) / tilesArea.columns,
                                                           ((tilesArea.height - (rows - 1) * 8) / rows) * 16 / 9)
                    objectName: "dmCallTile_" + id
                    visible: !tilesArea.hasPinned || pinned
                    width: pinned ? Math.min(tilesArea.width, tilesArea.height * 16 / 9) : cellW
                    height: width * 9 / 16
                    radius: Theme.brMd
                    color: Theme.surfaceRaised
                    border.width: speaking ? 2 : 0
                    border.color: "#00E676"

                    UserAvatar {
                        anchors.centerIn: parent
                        visible: tile.kind === "avatar"
                        size: Math.min(96, tile.height * 0.45)
                        user: tile.identity
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: tile.kind !== "avatar"
                        codePoint: tile.kind === "screenshare" ? Icons.monitor : Icons.video
                        size: 36
                        color: Theme.muted
                    }
                    AppIconButton {
                        objectName: "dmCallTileIsolate"
                        visible: tile.kind !== "avatar"
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 4
                        implicitWidth: 28
                        implicitHeight: 28
                        codePoint: tile.pinned ? Icons.x : Icons.monitor
                        toolTip: tile.pinned ? qsTr("Show all streams") : qsTr("Isolate this stream")
                        onClicked: stage.pinnedId = tile.pinned ? "" : tile.id
                    }
                    Rectangle {
                        anchors.left: parent.left
                        anchors.bottom: parent.bottom
                        anchors.margins: 6
                        width: nameRow.implicitWidth + 12
                        height: 22
                        radius: 4
                        color: Qt.rgba(0, 0, 0, 0.55)
                        Row {
                            id: nameRow
                            anchors.centerIn: parent
                            spacing: 4
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: tile.kind !== "screenshare" && !tile.micLive
                                codePoint: Icons.micOff
                                size: 12
                                color: "#ED4245"
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: tile.name
                                elide: Text.ElideRight
                                color: "white"
                                font.pixelSize: 12
                            }
                        }
                    }
                    TapHandler {
                        enabled: tile.kind !== "avatar"
                        onTapped: stage.pinnedId = tile.pinned ? "" : tile.id
                    }
                }
            }
        }
    }

    Item {
        id: controlsBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 64
        DmCallControls {
            anchors.centerIn: parent
        }
    }
}
