import QtQuick
import CorvidHall.Theme
import CorvidHall.MessageViews

// A link preview the server prepared: site name, the title as the link (http and https only),
// the description and the stored image above them.
Rectangle {
    id: root
    property var embed
    property bool isDm: false
    property real maximumWidth: 480

    readonly property string siteName: (embed.siteName || "").trim()
    readonly property string title: (embed.title || "").trim()
    readonly property string description: (embed.description || "").trim()

    width: Math.min(480, maximumWidth)
    height: column.implicitHeight + 4
    color: Theme.surface
    radius: 8
    clip: true

    Rectangle { y: 4; width: 4; height: parent.height - 4; color: "#7C4DFF" }
    Column {
        id: column
        y: 4
        x: 4
        width: parent.width - 4
        // The stored image: a placeholder while its address and bytes come, nothing when there
        // is none or it fails.
        Loader {
            width: parent.width
            active: (root.embed.imageKey || "").length > 0
            visible: active
            sourceComponent: Item {
                objectName: "embedImage"
                width: parent ? parent.width : 0
                readonly property bool loading: source.pending || picture.status === Image.Loading
                height: loading ? 200 : picture.status === Image.Ready ? 260 : 0
                EmbedImageSource {
                    id: source
                    embedId: root.embed.embedId || ""
                    isDm: root.isDm
                }
                Rectangle {
                    anchors.fill: parent
                    visible: parent.loading
                    color: Theme.appBar
                }
                Image {
                    id: picture
                    anchors.fill: parent
                    source: source.url
                    visible: status === Image.Ready
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: 960
                }
            }
        }
        Item {
            width: parent.width
            height: 8
        }
        Text {
            x: 12
            width: parent.width - 24
            visible: root.siteName.length > 0
            text: root.siteName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "#72767D"
            font.pixelSize: 11
        }
        Text {
            x: 12
            width: parent.width - 24
            visible: root.title.length > 0
            topPadding: 4
            text: root.title
            textFormat: Text.PlainText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: "#00B0F4"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            TapHandler { onTapped: MessageViews.openLink(root.embed.url) }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        Text {
            x: 12
            width: parent.width - 24
            visible: root.description.length > 0
            topPadding: 4
            text: root.description
            textFormat: Text.PlainText
            maximumLineCount: 6
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: "#B9BBBE"
            font.pixelSize: 12
        }
        Item {
            width: parent.width
            height: 8
        }
    }
}
