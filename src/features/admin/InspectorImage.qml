import QtQuick
import QtQuick.Controls
import CorvidHall.Widgets
import CorvidHall.Admin

// A reported image from its short-lived link, fitted into maxWidth × maxHeight; `failed` tells the
// owner that it could not be fetched or decoded.
Item {
    id: root
    property string source
    property real maxWidth: 360
    property real maxHeight: 240
    readonly property bool failed: loader.failed || (!loader.loading && loader.bytes.length > 0 && decodeDone && !image.hasImage)
    property bool decodeDone: false

    readonly property size natural: image.hasImage ? image.imageSize : Qt.size(0, 0)
    readonly property real scale: natural.width > 0 ? Math.min(1, maxWidth / natural.width, maxHeight / natural.height) : 0
    implicitWidth: natural.width * scale
    implicitHeight: loader.loading ? 40 : natural.height * scale

    InspectorImageLoader { id: loader; source: root.source }
    BusyIndicator { anchors.centerIn: parent; width: 24; height: 24; visible: loader.loading; running: visible }
    ShapedImage {
        id: image
        anchors.fill: parent
        bytes: loader.bytes
        fit: true
        maxDecodeSide: 1280
        onImageChanged: root.decodeDone = true
    }
}
