import QtQuick
import QtQuick.Controls
import CorvidHall.Theme

// The placeholder of an empty list or panel: an icon at 64 px, 16 px below it the title, and
// 8 px below that the subtitle when there is one; centred in the space it is given.
Item {
    id: empty

    property int codePoint: 0
    property string title
    property string subtitle

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        // Texts wrap within 360 px, or the space given less a margin of 16 on each side.
        width: Math.max(0, Math.min(360, empty.width - 32))

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            codePoint: empty.codePoint
            size: 64
            color: "#72767D"
        }
        Item { width: 1; height: 16 }
        Label {
            objectName: "emptyStateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: empty.title
            color: "#B9BBBE"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Item { width: 1; height: 8; visible: empty.subtitle.length > 0 }
        Label {
            objectName: "emptyStateSubtitle"
            visible: empty.subtitle.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: empty.subtitle
            color: "#72767D"
            font.pixelSize: 14
        }
    }
}
