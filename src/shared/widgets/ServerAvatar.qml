import QtQuick
import CorvidHall.Widgets

// A server's icon (the icon thumbnail, through the avatar cache) or the first letter of its name
// in semi-bold light grey on grey.
Item {
    id: avatar

    // A Server record (or any object with serverId, name, iconThumbUrl, iconHash).
    property var server
    property real size: 48
    property bool superellipse: false

    readonly property string cacheKey: server && server.iconThumbUrl && server.iconHash
                                       ? "srv_" + server.serverId + "_" + server.iconHash : ""
    readonly property string initial: server && server.name && server.name.length > 0
                                      ? String.fromCodePoint(server.name.codePointAt(0)).toUpperCase() : "?"

    width: size
    height: size

    AvatarSource {
        id: source
        url: avatar.cacheKey.length > 0 ? avatar.server.iconThumbUrl : undefined
        cacheKey: avatar.cacheKey.length > 0 ? avatar.cacheKey : undefined
    }

    ShapedImage {
        id: picture
        objectName: "serverPicture"
        anchors.fill: parent
        shape: avatar.superellipse ? ShapedImage.Superellipse : ShapedImage.Circle
        fillColor: "#4F545C"
        bytes: source.bytes
        maxDecodeSide: Math.max(64, Math.ceil(avatar.size * 2))
    }

    Text {
        objectName: "serverInitial"
        anchors.centerIn: parent
        visible: !picture.hasImage
        text: avatar.initial
        textFormat: Text.PlainText
        color: "#DCDDDE"
        font.weight: Font.DemiBold
        font.pixelSize: Math.max(1, avatar.size * 0.4)
    }
}
