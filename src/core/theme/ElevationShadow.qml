import QtQuick
import CorvidHall.Theme

// A soft shadow under a rounded box, drawn as rings of falling opacity around it: `blur` wide,
// `offset` down. Plain rectangles rather than an effect layer, so a raised surface costs no
// offscreen pass and loads no effects module. Fill the box with it and stack it below the box;
// two of them (a wide faint one and a tight darker one) read as one elevation.
Item {
    id: shadow

    property real blur: 12
    property real offset: 4
    // The opacity the rings add up to next to the box.
    property real strength: 0.3
    // The corner radius of the box it lies under.
    property real boxRadius: Theme.brMd
    readonly property int steps: 6

    anchors.fill: parent
    anchors.topMargin: offset
    anchors.bottomMargin: -offset

    Repeater {
        model: shadow.steps
        Rectangle {
            required property int index
            readonly property real spread: shadow.blur * (index + 1) / shadow.steps / 2
            anchors.fill: parent
            anchors.margins: -spread
            radius: shadow.boxRadius + spread
            color: "black"
            opacity: shadow.strength / shadow.steps * (1 - index / shadow.steps)
        }
    }
}
