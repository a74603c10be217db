import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets
import CorvidHall.SoundboardWidgets
import CorvidHall.SoundboardAnimations

// The soundboard panel, the body of its dialog. In play mode (a channel id) it stands at the
// bottom centre of the window over a clear barrier and a tap on a sound plays it for the channel
// and closes; in picking mode it is centred and closes with {sound} for a tap on a sound, or with
// {reset: true} for the reset row (shown with `hasReset`).
Item {
    id: root
    objectName: "soundboardPanel"

    property string serverId
    property string channelId
    property bool picking: false
    property string currentSoundId
    property bool hasReset: false

    // The dialog fills the window; the panel itself is at most 520 × 560.
    implicitWidth: Window.width - 48
    implicitHeight: Window.height - 48

    SoundboardPanelModel {
        id: board
        serverId: root.serverId
        channelId: root.channelId
        picking: root.picking
        currentSoundId: root.currentSoundId
        onFailed: text => Ui.showAppSnackBar(text, undefined, "error")
    }
    Component.onCompleted: board.load()

    function pick(soundId) {
        ViewRoute.close({ sound: board.sound(soundId) })
    }
    // A sound heard and, with its animation, seen on this machine only.
    function preview(soundId) {
        board.preview(soundId)
        const animation = board.animationOf(soundId)
        if (animation.type)
            SoundboardAnimations.preview(root, animation.type, animation.config, animation.emoji)
    }
    function tap(soundId) {
        if (root.picking)
            pick(soundId)
        else if (board.play(soundId))
            ViewRoute.close()
    }
    function openMenu(tileItem, soundId, favorite, globalPosition) {
        const items = [{ text: favorite ? qsTr("Remove from Favorites") : qsTr("Add to Favorites"), value: "favorite" }]
        if (board.canEdit) {
            items.push({ text: qsTr("Edit Sound"), value: "edit" })
            items.push({ text: qsTr("Delete"), value: "delete", color: "#ED4245" })
        }
        Ui.showAppMenu(tileItem, items, { globalPosition: globalPosition }).then(function(value) {
            if (value === "favorite" && board.canFavorite)
                board.toggleFavorite(soundId)
            else if (value === "edit")
                SoundboardDialogs.showSoundEditDialog(board.sound(soundId), "", function() { board.load() })
            else if (value === "delete")
                Ui.showAppDialog(Qt.resolvedUrl("SoundDeleteDialog.qml")).then(function(ok) {
                    if (ok === true && board)
                        board.deleteOwnSound(soundId)
                })
        })
    }

    // A tap beside the panel closes it (the barrier is clear in play mode).
    MouseArea {
        anchors.fill: parent
        onClicked: ViewRoute.close()
    }

    Rectangle {
        id: panel
        width: Math.min(520, root.width)
        height: Math.min(560, root.height - (root.picking ? 0 : 44))
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: root.picking ? parent.verticalCenter : undefined
        anchors.bottom: root.picking ? undefined : parent.bottom
        anchors.bottomMargin: root.picking ? 0 : 44
        radius: 12
        color: Theme.dialogBackground
        border.color: Theme.border
        border.width: 1
        clip: true

        MouseArea { anchors.fill: parent }  // keeps taps inside from closing

        BusyIndicator {
            anchors.centerIn: parent
            running: board.loading
            visible: running
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 6
            visible: !board.loading

            AppTextField {
                id: search
                objectName: "soundSearch"
                Layout.fillWidth: true
                placeholderText: qsTr("Search sounds...")
                leftPadding: 34
                onTextChanged: board.query = text
                Icon {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: Icons.search
                    size: 16
                    color: Theme.muted
                }
            }

            ItemDelegate {
                objectName: "resetRow"
                visible: root.hasReset
                Layout.fillWidth: true
                readonly property bool selected: root.currentSoundId.length === 0
                background: Rectangle {
                    radius: 8
                    color: parent.selected ? Qt.rgba(0.49, 0.30, 1, 0.15) : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 8
                    Icon {
                        visible: parent.parent.selected
                        codePoint: Icons.check
                        size: 16
                        color: Theme.primary
                    }
                    Label {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: qsTr("Default (use global)")
                        color: parent.parent.selected ? Theme.primary : Theme.text
                        font.weight: parent.parent.selected ? Font.DemiBold : Font.Normal
                    }
                }
                onClicked: ViewRoute.close({ reset: true })
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                ListView {
                    id: rail
                    objectName: "soundRail"
                    Layout.preferredWidth: 100
                    Layout.fillHeight: true
                    model: board.sources
                    spacing: 2
                    delegate: ItemDelegate {
                        required property var modelData
                        readonly property bool selected: board.source === modelData.id
                        width: rail.width - 6
                        height: 32
                        leftPadding: 8
                        rightPadding: 4
                        background: Rectangle {
                            radius: 6
                            color: parent.selected ? Qt.rgba(0.49, 0.30, 1, 0.15) : "transparent"
                        }
                        contentItem: Label {
                            textFormat: Text.PlainText
                            text: modelData.label
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            verticalAlignment: Text.AlignVCenter
                            color: parent.selected ? Theme.primary : Theme.text
                            font.weight: parent.selected ? Font.DemiBold : Font.Normal
                            font.pixelSize: 12
                        }
                        onClicked: board.source = modelData.id
                    }
                }
                Rectangle {
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    color: Theme.border
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    GridView {
                        id: grid
                        objectName: "soundGrid"
                        anchors.fill: parent
                        anchors.margins: 8
                        visible: board.source !== "otherServers"
                        clip: true
                        readonly property int columns: Math.max(1, Math.ceil(width / 76))
                        cellWidth: Math.floor(width / columns)
                        cellHeight: Math.min(cellWidth, 76)
                        model: board.tiles
                        delegate: Item {
                            id: cell
                            required property string soundId
                            required property string name
                            required property string emoji
                            required property bool isVideo
                            required property string thumbnailUrl
                            required property bool favorite
                            required property bool current
                            required property bool isCombo
                            width: grid.cellWidth
                            height: grid.cellHeight
                            SoundTile {
                                anchors.centerIn: parent
                                width: Math.min(72, parent.width - 4)
                                height: width
                                name: cell.name
                                emoji: cell.emoji
                                isVideo: cell.isVideo
                                thumbnailUrl: cell.thumbnailUrl
                                favorite: cell.favorite
                                current: cell.current
                                isCombo: cell.isCombo
                                canFavorite: board.canFavorite
                                onTapped: cell.isCombo ? (board.playCombo(cell.soundId) && ViewRoute.close()) : root.tap(cell.soundId)
                                onFavoriteTapped: board.toggleFavorite(cell.soundId)
                                onPreviewTapped: root.preview(cell.soundId)
                                onMenuRequested: p => root.openMenu(this, cell.soundId, cell.favorite, p)
                            }
                        }
                    }

                    ListView {
                        id: others
                        anchors.fill: parent
                        anchors.margins: 8
                        visible: board.source === "otherServers" && !board.otherLoading
                        clip: true
                        spacing: 8
                        model: board.groups
                        delegate: Column {
                            required property string title
                            required property var sounds
                            width: others.width
                            spacing: 4
                            Label {
                                width: parent.width
                                textFormat: Text.PlainText
                                text: title
                                elide: Text.ElideRight
                                color: Theme.muted
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                            }
                            Flow {
                                width: parent.width
                                spacing: 4
                                Repeater {
                                    model: sounds
                                    SoundTile {
                                        required property var modelData
                                        width: 72
                                        height: 72
                                        name: modelData.name
                                        emoji: modelData.emoji
                                        isVideo: modelData.isVideo
                                        thumbnailUrl: modelData.thumbnailUrl
                                        onTapped: root.tap(modelData.soundId)
                                        onPreviewTapped: root.preview(modelData.soundId)
                                    }
                                }
                            }
                        }
                    }

                    BusyIndicator {
                        anchors.centerIn: parent
                        running: board.source === "otherServers" && board.otherLoading
                        visible: running
                    }

                    EmptyState {
                        anchors.fill: parent
                        visible: board.source === "otherServers" ? !board.otherLoading && board.groups.count === 0
                                                                 : board.tiles.count === 0
                        codePoint: Icons.eighthNote
                        title: qsTr("No sounds yet")
                    }
                }
            }
        }
    }
}
