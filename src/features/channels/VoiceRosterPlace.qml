import QtQuick

// Where the voice roster of a voice channel stands, under its row in the sidebar; it takes no
// room until the roster is placed in it.
Item {
    property string channelId
    property string serverId
    implicitHeight: childrenRect.height
    height: implicitHeight
}
