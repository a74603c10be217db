import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Ui
import CorvidHall.Widgets

// The full-screen crop page: the picture fitted in the page under a circle, which the user
// drags and resizes (wheel) to frame the square that is kept. Closes with the cropped 512 × 512
// JPEG bytes, or with nothing when left without cropping.
ModalScaffold {
    id: screen
    objectName: "avatarCropScreen"

    property var imageBytes

    title: qsTr("Crop image")

    Item {
        id: stage
        anchors.fill: parent
        anchors.margins: 24
        anchors.bottomMargin: 88

        ShapedImage {
            id: picture
            anchors.fill: parent
            fit: true
            maxDecodeSide: 4096
            bytes: screen.imageBytes
        }

        // The frame: a square inside the drawn picture, shown as a circle with the outside dimmed.
        Item {
            id: frame
            objectName: "cropFrame"
            readonly property rect bounds: picture.imageRect
            property real side: Math.min(bounds.width, bounds.height) * 0.8
            visible: picture.hasImage
            width: side
            height: side
            x: bounds.x + (bounds.width - side) / 2
            y: bounds.y + (bounds.height - side) / 2

            function clampInside() {
                side = Math.max(32, Math.min(side, bounds.width, bounds.height))
                x = Math.max(bounds.x, Math.min(x, bounds.x + bounds.width - side))
                y = Math.max(bounds.y, Math.min(y, bounds.y + bounds.height - side))
            }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: "white"
            }
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.35)
            }
            DragHandler {
                target: frame
                xAxis.minimum: frame.bounds.x
                xAxis.maximum: frame.bounds.x + frame.bounds.width - frame.side
                yAxis.minimum: frame.bounds.y
                yAxis.maximum: frame.bounds.y + frame.bounds.height - frame.side
            }
            WheelHandler {
                onWheel: function(event) {
                    const centre = Qt.point(frame.x + frame.side / 2, frame.y + frame.side / 2)
                    frame.side = frame.side * (event.angleDelta.y > 0 ? 1.08 : 1 / 1.08)
                    frame.x = centre.x - frame.side / 2
                    frame.y = centre.y - frame.side / 2
                    frame.clampInside()
                }
            }
        }

        Label {
            anchors.centerIn: parent
            visible: !picture.hasImage
            text: qsTr("This file is not an image")
            color: Theme.muted
        }
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        spacing: 12

        AppTextButton {
            objectName: "cropCancel"
            text: qsTr("Cancel")
            onClicked: ViewRoute.close(undefined)
        }
        AppButton {
            objectName: "cropConfirm"
            text: qsTr("Crop")
            enabled: picture.hasImage
            onClicked: {
                const bounds = picture.imageRect
                const scale = picture.imageSize.width / bounds.width
                const cropped = ImageFiles.cropSquare(screen.imageBytes,
                    Qt.rect((frame.x - bounds.x) * scale, (frame.y - bounds.y) * scale,
                            frame.side * scale, frame.side * scale))
                ViewRoute.close(cropped.byteLength > 0 ? cropped : undefined)
            }
        }
    }
}
