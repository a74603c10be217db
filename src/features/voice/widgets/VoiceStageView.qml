import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Widgets
import CorvidHall.VoiceWidgets

// The page of a voice channel: the people of the server voice session as tiles on the stage, a
// title bar with the chat toggle, the join button while not connected and a placeholder while
// nobody is there. The host gives the channel's chat as `chat`; opened, it docks beside (or under)
// the stage behind a divider that can be dragged. Isolating a tile hides the chat until released.
Item {
    id: page
    objectName: "voiceStageView"

    property string channelId
    property string serverId
    property Component chat

    property bool chatOpen: false
    property real chatFraction: 0.3

    VoiceStageModel {
        id: stage
        channelId: page.channelId
        serverId: page.serverId
        stageWidth: Math.max(0, stageArea.width)
        stageHeight: Math.max(0, stageArea.height)
    }

    readonly property bool docked: chatOpen && page.chat !== null && stage.soloId === ""
    readonly property var dock: stage.dockGeometry(body.width, body.height, chatFraction)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        id: titleBar
        width: parent.width
        height: 48
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: actions.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.volume2
                size: 20
            }
            Label {
                objectName: "channelTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 28
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: stage.title
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.text
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            StageToolbarButton {
                objectName: "stage_chat_toggle"
                visible: page.chat !== null
                codePoint: Icons.messageCircle
                tip: qsTr("Chat")
                active: page.chatOpen
                onClicked: page.chatOpen = !page.chatOpen
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.border
        }
    }

    Item {
        id: body
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: joinBar.top

        Item {
            id: stageBox
            x: page.docked ? page.dock.stage.x : 0
            y: page.docked ? page.dock.stage.y : 0
            width: page.docked ? page.dock.stage.width : body.width
            height: page.docked ? page.dock.stage.height : body.height

            Flickable {
                id: stageArea
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                contentWidth: width
                contentHeight: height + stage.overflow
                boundsBehavior: Flickable.StopAtBounds
                interactive: stage.overflow > 0

                Repeater {
                    model: stage.tiles
                    delegate: Item {
                        id: cell
                        required property string tileId
                        required property string view
                        required property string name
                        required property bool speaking
                        required property bool muted
                        required property bool deafened
                        required property bool serverMuted
                        required property bool serverDeafened
                        required property bool screenshare
                        required property bool isSelf
                        required property QtObject track
                        required property bool mirror
                        required property real tileX
                        required property real tileY
                        required property real tileW
                        required property real tileH
                        required property bool large
                        required property bool isSolo
                        objectName: "stageCell_" + tileId
                        x: tileX
                        y: tileY
                        width: tileW
                        height: tileH

                        Loader {
                            anchors.fill: parent
                            sourceComponent: cell.view === "camera" ? cameraTile
                                           : cell.view === "screenshare" ? shareTile
                                           : cell.view === "preview" ? previewTile : participantTile
                        }
                        Component {
                            id: participantTile
                            ParticipantTile {
                                userId: cell.tileId
                                serverId: page.serverId
                                name: cell.name
                                speaking: cell.speaking
                                muted: cell.muted
                                deafened: cell.deafened
                                serverMuted: cell.serverMuted
                                serverDeafened: cell.serverDeafened
                                screenshare: cell.screenshare
                            }
                        }
                        Component {
                            id: cameraTile
                            CameraTile {
                                userId: cell.tileId
                                name: cell.name
                                track: cell.track
                                mirror: cell.mirror
                                speaking: cell.speaking
                            }
                        }
                        Component {
                            id: previewTile
                            StreamPreviewTile {
                                userId: cell.tileId
                                name: cell.name
                            }
                        }
                        Component {
                            id: shareTile
                            ScreenShareTile {
                                userId: cell.tileId
                                name: cell.name
                                track: cell.track
                                large: cell.large
                                isSelf: cell.isSelf
                                isSolo: cell.isSolo
                                onToggleSolo: stage.toggleSolo(cell.tileId)
                                onVolumeChosen: function(v) { stage.setScreenShareVolume(cell.tileId, v) }
                            }
                        }
                        // Double-click isolates any tile (the share tile has its own button too).
                        TapHandler {
                            onDoubleTapped: stage.toggleSolo(cell.tileId)
                        }
                    }
                }
            }

            EmptyState {
                objectName: "stageEmpty"
                anchors.fill: parent
                visible: stage.empty && !stage.connected
                codePoint: Icons.headphones
                title: qsTr("No one's here yet")
            }
        }

        Rectangle {
            objectName: "stageDockDivider"
            visible: page.docked
            x: page.dock.divider.x
            y: page.dock.divider.y
            width: page.dock.divider.width
            height: page.dock.divider.height
            color: "transparent"
            Rectangle {
                anchors.centerIn: parent
                width: page.dock.horizontal ? 4 : 36
                height: page.dock.horizontal ? 36 : 4
                radius: 2
                color: Theme.border
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: page.dock.horizontal ? Qt.SizeHorCursor : Qt.SizeVerCursor
                property real start
                onPressed: function(mouse) { start = page.dock.horizontal ? mouse.x : mouse.y }
                onPositionChanged: function(mouse) {
                    const d = (page.dock.horizontal ? mouse.x : mouse.y) - start
                    page.chatFraction = stage.dragDock(page.chatFraction, d,
                                                       page.dock.horizontal ? body.width : body.height)
                }
            }
        }

        Loader {
            id: chatLoader
            active: page.docked
            visible: page.docked
            x: page.dock.chat.x
            y: page.dock.chat.y
            width: page.dock.chat.width
            height: page.dock.chat.height
            sourceComponent: page.chat
            Rectangle {
                width: page.dock.horizontal ? 1 : parent.width
                height: page.dock.horizontal ? parent.height : 1
                color: Theme.border
                z: 1
            }
        }
    }

    // The own share's statistics float over the whole page while sharing and open.
    ScreenshareStatsPanelModel {
        id: statsFlag
    }
    Loader {
        active: stage.selfScreensharing && statsFlag.open
        z: 3
        source: "ScreenshareStatsPanel.qml"
    }

    Item {
        id: joinBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: stage.connected ? 0 : 64
        Button {
            objectName: "stage_join_voice"
            visible: !stage.connected
            anchors.centerIn: parent
            text: qsTr("Join Voice")
            font.bold: true
            onClicked: stage.join()
            contentItem: Label {
                textFormat: Text.PlainText
                text: parent.text
                font: parent.font
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitWidth: 140
                implicitHeight: 36
                radius: Theme.brSm
                color: parent.hovered ? Qt.lighter("#7C4DFF", 1.1) : "#7C4DFF"
            }
        }
    }
}
