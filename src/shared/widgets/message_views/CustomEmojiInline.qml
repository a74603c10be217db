import QtQuick

// One custom emoji image (a reaction pill or any inline place outside rich text): fetched from
// the server's emoji address, fading in; ":name:" while it cannot be shown.
Item {
    id: root
    property string name
    property string url
    property real side: 22

    width: image.status === Image.Ready ? side : fallback.implicitWidth
    height: side

    Image {
        id: image
        anchors.fill: parent
        source: root.url.startsWith("http") ? root.url : ""
        sourceSize: Qt.size(root.side * 2, root.side * 2)
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    Text {
        id: fallback
        anchors.verticalCenter: parent.verticalCenter
        visible: image.status !== Image.Ready
        text: ":" + root.name + ":"
        textFormat: Text.PlainText
        color: "#DCDDDE"
        font.pixelSize: 14
    }
}
