import QtQuick
import CorvidHall.Theme
import CorvidHall.MessageViews

// The badge of a file without a preview: the kind's glyph on its tint, the short label at the
// bottom right.
Rectangle {
    id: root
    property string mimeType
    property string filename
    property real size: 40
    readonly property var info: MessageViews.fileType(mimeType, filename)

    width: size
    height: size
    radius: 6
    color: Qt.rgba(info.color.r, info.color.g, info.color.b, 0.15)

    Icon {
        anchors.centerIn: parent
        size: root.size * 0.55
        color: root.info.color
        codePoint: ({ document: Icons.fileText, archive: Icons.fileArchive, spreadsheet: Icons.fileSpreadsheet,
                      presentation: Icons.presentation, code: Icons.fileCode, executable: Icons.squareTerminal,
                      mobileApp: Icons.smartphone, diskImage: Icons.disc, binary: Icons.binary,
                      audio: Icons.fileAudio, file: Icons.file })[root.info.glyph]
    }
    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 2
        width: label.implicitWidth + 4
        height: label.implicitHeight
        radius: 2
        color: root.info.color
        Text {
            id: label
            anchors.centerIn: parent
            text: root.info.badge
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
            font.pixelSize: Math.max(6, root.size * 0.18)
        }
    }
}
