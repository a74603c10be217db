import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.VoiceWidgets

// One screen share on the stage: the picture fitted inside (never cropped), a bar across the top
// with the sharer's name, the stream's audio volume and mute (not on the own share) and the
// isolate button; an accent border while it alone fills the stage.
Rectangle {
    id: tile
    objectName: "screenshare_tile_" + userId

    property string userId
    property string name
    property QtObject track
    property bool large
    property bool isSelf
    property bool isSolo
    signal toggleSolo()
    signal volumeChosen(real volume)

    // The stream's audio, a factor 0..1, and the last one above 0 (what unmuting restores).
    property real volume: 1.0
    property real lastVolume: 1.0
    function setVolume(v) {
        if (v > 0)
            lastVolume = v
        volume = v
        volumeChosen(v)
    }

    ScreenshareStatsPanelModel {
        id: senderStats
    }

    radius: Theme.brMd
    color: "#111318"
    clip: true
    border.width: large ? 2 : 0
    border.color: "#7C4DFF"

    VideoTrackItem {
        id: video
        anchors.fill: parent
        anchors.margins: tile.border.width
        track: tile.track
    }

    Rectangle {
        objectName: "screenshare_tile_local_overlay"
        anchors.fill: parent
        visible: !video.hasFrame
        color: Qt.rgba(0, 0, 0, 0.8)
        radius: tile.radius
        Label {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: tile.isSelf ? qsTr("You are sharing") : qsTr("Waiting for stream…")
            color: "#B9BBBE"
        }
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 28
        color: Qt.rgba(0, 0, 0, 0.8)
        Row {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 6
            spacing: 4
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: Icons.monitor
                size: 14
                color: "#B9BBBE"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: bar.width - 8 - 6 - 18 - controls.width - 8
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: qsTr("%1 is sharing").arg(tile.name)
                font.pixelSize: 12
                color: "white"
            }
            Row {
                id: controls
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Slider {
                    objectName: "screenshare_volume_" + tile.userId
                    visible: !tile.isSelf
                    width: 72
                    from: 0
                    to: 1
                    value: tile.volume
                    onMoved: tile.setVolume(value)
                }
                ToolButton {
                    objectName: "screenshare_mute_" + tile.userId
                    visible: !tile.isSelf
                    implicitWidth: 24
                    implicitHeight: 24
                    ToolTip.visible: hovered
                    ToolTip.text: tile.volume === 0 ? qsTr("Unmute stream audio") : qsTr("Mute stream audio")
                    onClicked: tile.setVolume(tile.volume !== 0 ? 0 : tile.lastVolume)
                    contentItem: Icon {
                        codePoint: tile.volume === 0 ? Icons.volumeX : Icons.volume2
                        size: 16
                        color: tile.volume === 0 ? "#ED4245" : "#B9BBBE"
                    }
                }
                ToolButton {
                    objectName: "screenshare_debug_" + tile.userId
                    // The own share's sender statistics; a received stream's come with the engine's receiver figures.
                    visible: tile.isSelf
                    implicitWidth: 24
                    implicitHeight: 24
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Stream stats")
                    onClicked: senderStats.toggle()
                    contentItem: Icon {
                        codePoint: Icons.layers3
                        size: 16
                        color: senderStats.open ? "#7C4DFF" : "#B9BBBE"
                    }
                }
                ToolButton {
                    objectName: "screenshare_solo_" + tile.userId
                    implicitWidth: 24
                    implicitHeight: 24
                    ToolTip.visible: hovered
                    ToolTip.text: tile.isSolo ? qsTr("Show all streams") : qsTr("Isolate this stream")
                    onClicked: tile.toggleSolo()
                    contentItem: Icon {
                        codePoint: Icons.layoutGrid
                        size: 16
                        color: tile.isSolo ? "#7C4DFF" : "#B9BBBE"
                    }
                }
            }
        }
    }
}
