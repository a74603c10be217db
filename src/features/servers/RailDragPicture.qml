import QtQuick
import CorvidHall.Widgets
import CorvidHall.Servers

// What the pointer carries in a drag over the rail: the server's avatar, or the folder's tile.
Item {
    objectName: "railDragPicture"

    property var server: null
    property var folderMini: []
    property string folderColor

    width: 48
    height: 48
    ServerAvatar {
        visible: parent.server !== null
        server: parent.server
        size: 48
        superellipse: true
    }
    FolderTile {
        visible: parent.server === null
        servers: parent.folderMini
        tileColor: parent.folderColor
    }
}
