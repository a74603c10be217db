import QtQuick
import CorvidHall.Model3d

// The interactive model: the software-drawn view filling the area, the one-time hint and the
// two overlay buttons.
Rectangle {
    id: stage
    property var mesh
    property alias view: view
    signal downloadRequested()
    color: "#0F1117"

    CpuModel3dView {
        id: view
        objectName: "cpuModel3dView"
        anchors.fill: parent
        mesh: stage.mesh
        background: "#0F1117"
        baseColor: "#C9CDD6"
        wireColor: "#B9BBBE"
    }

    Text {
        objectName: "model3dHint"
        visible: !view.interacted
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Drag to rotate • scroll to zoom")
        font.pixelSize: 11
        color: "#72767D"
        wrapMode: Text.WordWrap
    }

    WireframeToggleButton {
        anchors { top: parent.top; right: parent.right; margins: 8 }
        wireframe: view.wireframe
        onClicked: view.toggleWireframe()
    }

    Model3dOverlayButton {
        objectName: "model3dOverlayDownload"
        anchors { top: parent.top; left: parent.left; margins: 8 }
        iconKind: "download"
        tip: qsTr("Download")
        onClicked: stage.downloadRequested()
    }
}
