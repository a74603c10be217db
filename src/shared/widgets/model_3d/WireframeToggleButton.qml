import QtQuick

// Switches between solid and wireframe drawing; the tooltip names the mode a tap switches to.
Model3dOverlayButton {
    property bool wireframe: false
    objectName: "wireframeToggle"
    iconKind: "wireframe"
    iconColor: wireframe ? "#7C4DFF" : "#B9BBBE"
    tip: wireframe ? qsTr("Solid") : qsTr("Wireframe")
}
