import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// One sound (or combo) of the panel's grid: the emoji above the name, the favourite marker at
// the top left, the preview button at the bottom right, a video mark at the top right, and for
// the current choice an accent border with a check badge.
Rectangle {
    id: tile

    property string name
    property string emoji
    property bool isVideo: false
    property string thumbnailUrl
    property bool favorite: false
    property bool current: false
    property bool isCombo: false
    property bool canFavorite: false

    signal tapped()
    signal favoriteTapped()
    signal previewTapped()
    signal menuRequested(point globalPosition)

    radius: 10
    color: hover.hovered ? "#3A4050" : "#2F3542"
    border.width: current ? 2 : 0
    border.color: Theme.primary

    HoverHandler { id: hover }

    Image {
        anchors.fill: parent
        anchors.margins: tile.border.width
        visible: tile.isVideo && tile.thumbnailUrl.length > 0 && status === Image.Ready
        source: tile.isVideo ? tile.thumbnailUrl : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        opacity: status === Image.Ready ? 0.45 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton) {
                if (!tile.isCombo)
                    tile.menuRequested(mapToGlobal(mouse.x, mouse.y))
            } else {
                tile.tapped()
            }
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 2
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: tile.emoji
            font.family: Theme.emojiFontFamily
            font.pixelSize: 24
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: tile.name
            font.pixelSize: 11
            color: Theme.text
        }
    }

    // The favourite marker: a toggle where the tile offers one, else only a sign of the state
    // (a tap on it then counts as a tap on the tile).
    Item {
        objectName: "favoriteMarker"
        visible: !tile.isCombo && (tile.favorite || tile.canFavorite)
        anchors { left: parent.left; top: parent.top }
        width: 22
        height: 22
        Icon {
            anchors.centerIn: parent
            codePoint: Icons.heart
            size: 12
            color: tile.favorite ? Theme.primary : "#72767D"
        }
        MouseArea {
            anchors.fill: parent
            enabled: tile.canFavorite
            onClicked: tile.favoriteTapped()
        }
    }

    Icon {
        visible: tile.isVideo
        anchors { right: parent.right; top: parent.top; margins: 4 }
        codePoint: Icons.video
        size: 12
        color: Theme.muted
        HoverHandler { id: videoHover }
        ToolTip.visible: videoHover.hovered
        ToolTip.text: qsTr("Video clip")
    }

    AppIconButton {
        visible: !tile.isCombo
        anchors { right: parent.right; bottom: parent.bottom }
        implicitWidth: 22
        implicitHeight: 22
        iconSize: 12
        codePoint: Icons.play
        onClicked: tile.previewTapped()
    }

    Rectangle {
        visible: tile.current
        anchors { left: parent.left; bottom: parent.bottom; margins: 3 }
        width: 14
        height: 14
        radius: 7
        color: Theme.primary
        Icon {
            anchors.centerIn: parent
            codePoint: Icons.check
            size: 10
            color: "white"
        }
    }
}
