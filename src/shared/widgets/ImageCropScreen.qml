import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets

// The full-screen crop page: the picture fitted in the page, zoomed (pinch, wheel) and moved
// (drag) under a fixed circle or rounded square; the part under the mask becomes a 512 × 512
// image. Closes with its encoded bytes (JPEG or PNG), or with nothing when closed.
Page {
    id: screen
    objectName: "imageCropScreen"

    property var imageBytes
    // "circle" or "square": the mask and the thumbnails.
    property string shape: "circle"
    // "jpeg" or "png": the encoding of the result.
    property string output: "jpeg"

    property real zoom: 1.0
    property point pan: Qt.point(0, 0)
    property var preview: null
    readonly property bool hasPreview: preview !== null
    property bool confirming: false

    readonly property bool circle: shape === "circle"
    readonly property int outputSide: 512

    // The square of the source under the mask, for the current view.
    function cropRect() {
        const size = cropper.sourceSize
        const viewScale = Math.min(body.width / size.width, body.height / size.height)
        return cropper.cropRect(zoom, pan, viewScale, mask.side)
    }
    function schedulePreview() { previewTimer.restart() }
    function confirm() {
        if (cropper.status !== ImageCropper.Ready || confirming)
            return
        confirming = true
        const bytes = cropper.crop(cropRect(), outputSide, output === "png")
        if (bytes.byteLength > 0) {
            ViewRoute.close(bytes)
            return
        }
        confirming = false
        Ui.showAppSnackBar(qsTr("The image could not be cropped"), undefined, "error")
    }

    background: Rectangle { color: "black" }

    ImageCropper {
        id: cropper
        bytes: screen.imageBytes || new ArrayBuffer(0)
        onStatusChanged: if (status === ImageCropper.Ready) screen.schedulePreview()
    }
    Timer {
        id: previewTimer
        interval: 120
        onTriggered: {
            if (cropper.status === ImageCropper.Ready)
                screen.preview = cropper.crop(screen.cropRect(), 64, true)
        }
    }

    header: Rectangle {
        height: 56
        color: "black"
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            CloseButton {
                objectName: "cropClose"
                anchors.verticalCenter: parent.verticalCenter
                toolTip: qsTr("Close")
                onClicked: ViewRoute.close(undefined)
            }
            Label {
                objectName: "cropTitle"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: screen.circle ? qsTr("Crop profile picture") : qsTr("Crop image")
                color: "white"
                font: Theme.titleMedium.font
            }
        }
        Thumb {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            side: 36
        }
    }

    Item {
        id: body
        objectName: "cropBody"
        anchors.fill: parent
        clip: true

        BusyIndicator {
            anchors.centerIn: parent
            running: cropper.status === ImageCropper.Decoding
            visible: running
        }
        Label {
            objectName: "cropNotAnImage"
            anchors.centerIn: parent
            visible: cropper.status === ImageCropper.Failed
            text: qsTr("This file is not an image")
            color: "white"
        }

        ShapedImage {
            id: picture
            visible: cropper.status === ImageCropper.Ready
            anchors.fill: parent
            fit: true
            maxDecodeSide: 4096  // as the cropper decodes
            bytes: screen.imageBytes || new ArrayBuffer(0)
            transform: [
                Scale {
                    origin.x: body.width / 2
                    origin.y: body.height / 2
                    xScale: screen.zoom
                    yScale: screen.zoom
                },
                Translate { x: screen.pan.x; y: screen.pan.y }
            ]
        }

        // The pan and zoom gestures: a drag moves, a pinch zooms, the wheel zooms.
        DragHandler {
            id: drag
            target: null
            enabled: cropper.status === ImageCropper.Ready
            property point panAtStart
            onActiveChanged: if (active) panAtStart = screen.pan
            onTranslationChanged: {
                if (!active)
                    return
                screen.pan = Qt.point(panAtStart.x + translation.x, panAtStart.y + translation.y)
                screen.schedulePreview()
            }
        }
        PinchHandler {
            target: null
            enabled: cropper.status === ImageCropper.Ready
            property real zoomAtStart: 1
            onActiveChanged: if (active) zoomAtStart = screen.zoom
            onActiveScaleChanged: {
                if (!active)
                    return
                screen.zoom = Math.max(0.5, Math.min(5.0, zoomAtStart * activeScale))
                screen.schedulePreview()
            }
        }
        WheelHandler {
            enabled: cropper.status === ImageCropper.Ready
            onWheel: function(event) {
                // Downwards is positive; a notch (120) counts as 100 logical pixels.
                const scroll = event.pixelDelta.y !== 0 ? -event.pixelDelta.y : -event.angleDelta.y / 120 * 100
                screen.zoom = cropper.wheelZoom(screen.zoom, scroll)
                screen.schedulePreview()
            }
        }

        Canvas {
            id: mask
            objectName: "cropMask"
            anchors.fill: parent
            visible: cropper.status === ImageCropper.Ready
            readonly property real side: Math.min(width, height) * 0.75
            onSideChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const x = (width - side) / 2
                const y = (height - side) / 2
                const shapePath = function() {
                    ctx.beginPath()
                    if (screen.circle)
                        ctx.ellipse(x, y, side, side)
                    else
                        ctx.roundedRect(x, y, side, side, 8, 8)
                }
                ctx.fillStyle = Qt.rgba(0, 0, 0, 0.55)
                ctx.fillRect(0, 0, width, height)
                ctx.globalCompositeOperation = "destination-out"
                shapePath()
                ctx.fillStyle = "black"
                ctx.fill()
                ctx.globalCompositeOperation = "source-over"
                shapePath()
                ctx.lineWidth = 2
                ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.8)
                ctx.stroke()
            }
        }

        Column {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 100
            spacing: 6
            visible: screen.hasPreview
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Preview")
                color: "white"
                font.pixelSize: 12
            }
            Thumb { side: 64 }
        }

        AppButton {
            objectName: "cropConfirm"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            anchors.bottomMargin: 24
            text: screen.confirming ? "" : qsTr("Confirm")
            enabled: cropper.status === ImageCropper.Ready && !screen.confirming
            onClicked: screen.confirm()
            BusyIndicator {
                anchors.centerIn: parent
                width: 24
                height: 24
                running: screen.confirming
                visible: running
            }
        }
    }

    component Thumb: ShapedImage {
        property real side: 36
        objectName: "cropPreview"
        visible: screen.hasPreview
        width: side
        height: side
        shape: screen.circle ? ShapedImage.Circle : ShapedImage.Superellipse
        bytes: screen.preview || new ArrayBuffer(0)
        maxDecodeSide: 128
    }
}
