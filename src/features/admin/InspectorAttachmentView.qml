import QtQuick
import QtQuick.Controls
import CorvidHall.Theme
import CorvidHall.Admin

// One attachment as the inspectors draw it: a preview of an image or video when a preview link
// came, then a chip with the kind, the file name and a download link.
Column {
    id: view
    objectName: "inspectorAttachment"
    property var chip: ({})
    spacing: 4

    Item {
        visible: (view.chip.previewUrl || "").length > 0 && (view.chip.isImage || view.chip.isVideo) && !preview.failed
        width: preview.implicitWidth
        height: preview.implicitHeight
        InspectorImage { id: preview; anchors.fill: parent; source: parent.visible ? view.chip.previewUrl : "" }
        Icon {
            visible: view.chip.isVideo === true
            anchors.centerIn: parent
            codePoint: Icons.play
            size: 40
            color: "#FFFFFF"
        }
    }
    Rectangle {
        width: Math.min(view.width > 0 ? view.width : 360, chipRow.implicitWidth + 16)
        height: 28
        radius: 4
        color: "#0F1117"
        Row {
            id: chipRow
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                size: 16
                color: Theme.muted
                codePoint: view.chip.isImage ? Icons.image : view.chip.isVideo ? Icons.video : view.chip.isAudio ? Icons.fileAudio : Icons.file
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 240)
                text: view.chip.filename || ""
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Row {
                visible: (view.chip.downloadUrl || "").length > 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Icon { codePoint: Icons.download; size: 14; color: "#7C4DFF"; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    objectName: "attachmentDownload"
                    text: qsTr("Download")
                    textFormat: Text.PlainText
                    color: "#7C4DFF"
                    font.pixelSize: 12
                    TapHandler { onTapped: InspectorLinks.openDownload(view.chip.downloadUrl) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }
}
