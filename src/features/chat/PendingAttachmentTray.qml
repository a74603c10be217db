import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvidHall.Theme
import CorvidHall.MessageViews

// The strip above the composer's input with the attachments prepared for the next message: one
// chip per entry whose preview tells its upload and scan status, a tooltip with the progress or
// the error, a remove button, and "Clear all" when there are several. Changes nothing itself.
Item {
    id: tray
    objectName: "pendingTray"
    property var pending: []
    signal remove(string localId)
    signal clearAll()

    width: parent ? parent.width : 0
    height: pending.length > 0 ? 80 : 0
    visible: pending.length > 0

    function statusLabel(p) {
        if (p.status === "uploading")
            return Math.round(p.progress * 100) + "% uploaded — " + p.fileName
        if (p.status === "scanning")
            return "Scanning for malware… — " + p.fileName
        return p.fileName
    }
    function shortName(name) {
        return name.length > 14 ? name.slice(0, 11) + "..." : name
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.brSm
        color: "#15171C"
    }

    ListView {
        id: chips
        x: 8
        y: 4
        width: Math.min(contentWidth, parent.width - 16 - (clearAll.visible ? clearAll.width + 8 : 0))
        height: 72
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: tray.pending
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: ScrollBar { policy: chips.contentWidth > chips.width ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        delegate: Item {
            id: chip
            objectName: "pendingChip"
            required property var modelData
            readonly property bool failed: modelData.status === "rejected" || modelData.status === "blocked"
            readonly property string tip: modelData.error.length > 0 ? modelData.error : tray.statusLabel(modelData)
            width: 64
            height: 72

            Rectangle {
                y: 4
                width: 64
                height: 64
                radius: Theme.brSm
                color: "#1E2128"
                border.width: 1
                border.color: chip.failed ? Qt.rgba(0xED / 255, 0x42 / 255, 0x45 / 255, 0.6) : "#3A3E47"

                Item {
                    id: preview
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 6
                    width: 36
                    height: 36

                    FileTypeIcon {
                        visible: modelData.status === "picking" || chip.failed
                                 || (modelData.status === "available" && !thumbnail.visible)
                        size: 36
                        mimeType: modelData.contentType
                        filename: modelData.fileName
                    }
                    // Upload progress with its percentage.
                    Item {
                        objectName: "uploadRing"
                        anchors.fill: parent
                        visible: modelData.status === "uploading"
                        Canvas {
                            id: ring
                            anchors.fill: parent
                            property real value: modelData.progress
                            onValueChanged: requestPaint()
                            onPaint: {
                                const ctx = getContext("2d")
                                ctx.reset()
                                ctx.lineWidth = 3
                                ctx.strokeStyle = "#33FFFFFF"
                                ctx.beginPath()
                                ctx.arc(width / 2, height / 2, width / 2 - 2, 0, 2 * Math.PI)
                                ctx.stroke()
                                ctx.strokeStyle = "#7C4DFF"
                                ctx.beginPath()
                                ctx.arc(width / 2, height / 2, width / 2 - 2, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * value)
                                ctx.stroke()
                            }
                        }
                        Text {
                            objectName: "uploadPercent"
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: Math.round(modelData.progress * 100) + "%"
                            color: Theme.text
                            font.pixelSize: 9
                        }
                    }
                    BusyIndicator {
                        objectName: "scanSpinner"
                        anchors.fill: parent
                        visible: modelData.status === "scanning"
                        running: visible
                        Material.accent: "#7C4DFF"
                    }
                    Image {
                        id: thumbnail
                        objectName: "pendingThumbnail"
                        anchors.fill: parent
                        asynchronous: true
                        // A picked file that is no image (whatever its name says) keeps its icon.
                        visible: modelData.status === "available" && modelData.thumbnail.length > 0
                                 && status !== Image.Error
                        source: modelData.status === "available" ? modelData.thumbnail : ""
                        fillMode: Image.PreserveAspectCrop
                        layer.enabled: visible
                    }
                    Rectangle {
                        visible: modelData.status === "available" && !thumbnail.visible || chip.failed
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: -3
                        width: 14
                        height: 14
                        radius: 7
                        color: chip.failed ? "#ED4245" : "#00E676"
                        Icon {
                            anchors.centerIn: parent
                            codePoint: chip.failed ? Icons.x : Icons.check
                            size: 9
                            color: "#111214"
                        }
                    }
                }
                Text {
                    objectName: "pendingName"
                    y: 46
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tray.shortName(modelData.fileName)
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: 9
                }
                HoverHandler { id: hover }
                ToolTip.visible: hover.hovered
                ToolTip.delay: 0
                ToolTip.text: chip.tip
            }

            Rectangle {
                objectName: "removePending"
                x: 52
                y: 0
                width: 16
                height: 16
                radius: 8
                color: "#4F545C"
                Icon {
                    anchors.centerIn: parent
                    codePoint: Icons.x
                    size: 10
                    color: "white"
                }
                TapHandler { onTapped: tray.remove(chip.modelData.localId) }
            }
        }
    }

    Label {
        id: clearAll
        objectName: "clearAllPending"
        visible: tray.pending.length >= 2
        anchors.left: chips.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Clear all")
        color: "#7C4DFF"
        font.pixelSize: 12
        TapHandler { onTapped: tray.clearAll() }
    }
}
