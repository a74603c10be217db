import QtQuick

// One rail entry: the selection pill at the left edge, 8 px, then a 48 px tile (the content),
// with the count badge over its top right corner.
Item {
    id: tile

    property bool selected: false
    property string badge
    property string tip
    property int tipDelay: 400
    property bool hovered: area.containsMouse
    default property alias content: box.data
    readonly property Item box: box

    signal tapped()
    signal secondaryTapped(point windowPosition)

    width: 72
    height: 48

    Rectangle {
        id: pill
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: 4
        height: tile.selected ? 40 : 8
        color: tile.selected ? "white" : "transparent"
        radius: 4
        Behavior on height { NumberAnimation { duration: 200 } }
        Behavior on color { ColorAnimation { duration: 200 } }
        // Rounded on the right only.
        Rectangle { width: 2; height: parent.height; color: parent.color }
    }

    Item {
        id: box
        x: 12
        width: 48
        height: 48
    }

    RailBadge {
        text: tile.badge
        x: box.x + box.width - width + 4
        y: box.y - 2
        z: 2
    }

    MouseArea {
        id: area
        anchors.fill: box
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: function(mouse) {
            if (mouse.button === Qt.RightButton)
                tile.secondaryTapped(area.mapToItem(null, mouse.x, mouse.y))
            else
                tile.tapped()
        }
        RailToolTip {
            shown: area.containsMouse
            delay: tile.tipDelay
            text: tile.tip
        }
    }
}
