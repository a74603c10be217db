import QtQuick
import CorvidHall.Widgets

// A collapsed folder: a 48 px superellipse in the folder's colour (given at 35 %) holding the
// mini grid of its members.
Item {
    property var servers: []
    property string tileColor
    width: 48
    height: 48
    ShapedImage {
        anchors.fill: parent
        shape: ShapedImage.Superellipse
        fillColor: parent.tileColor.length > 0 ? parent.tileColor : "#0F1117"
    }
    MiniGrid {
        anchors.centerIn: parent
        servers: parent.servers
    }
}
