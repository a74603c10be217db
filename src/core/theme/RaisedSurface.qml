import QtQuick
import CorvidHall.Theme

// The background of a surface raised above the page at elevation 8 (menus, dropdown lists, the
// hover card): its colour and corners over a wide faint shadow and a tight darker one, so it
// stands apart from a page or dialog of the same colour.
Item {
    id: surface

    property color color: Theme.popupMenuColor
    property real radius: Theme.popupMenuRadius

    ElevationShadow { blur: 24; offset: 8; strength: 0.5; boxRadius: surface.radius }
    ElevationShadow { blur: 8; offset: 3; strength: 0.35; boxRadius: surface.radius }
    Rectangle {
        anchors.fill: parent
        color: surface.color
        radius: surface.radius
    }
}
