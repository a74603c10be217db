import QtQuick

// Where the voice roster of a voice channel stands, under its row in the sidebar: the host of
// the sidebar gives the roster as a component (the voice views are not the channels' own); it
// takes no room while the roster is empty.
Item {
    id: place
    property string channelId
    property string serverId
    property Component roster
    // How many people the roster lists (0 without one).
    readonly property int count: loader.item && loader.item.count !== undefined ? loader.item.count : 0
    implicitHeight: loader.item ? loader.item.height : 0
    height: implicitHeight

    Loader {
        id: loader
        width: parent.width
        active: place.roster !== null && place.channelId !== ""
        sourceComponent: place.roster
        onLoaded: {
            item.width = Qt.binding(function() { return loader.width })
            item.channelId = Qt.binding(function() { return place.channelId })
            item.serverId = Qt.binding(function() { return place.serverId })
        }
    }
}
