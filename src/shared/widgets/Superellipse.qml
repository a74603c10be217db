import QtQuick
import Qt5Compat.GraphicalEffects
import CorvidHall.Widgets

// A side × side box whose content is clipped to the superellipse (the rounded square of server
// icons).
Item {
    id: box

    property real side: 48
    default property alias content: inner.data

    width: side
    height: side

    Item {
        id: inner
        anchors.fill: parent
        visible: false
    }

    ShapedImage {
        id: mask
        anchors.fill: parent
        shape: ShapedImage.Superellipse
        fillColor: "black"
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: inner
        maskSource: mask
    }
}
