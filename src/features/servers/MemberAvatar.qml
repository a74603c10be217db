import QtQuick
import CorvidHall.Widgets
import CorvidHall.Servers

// A user's circular avatar inside a server: the per-server avatar, else the global one, else
// the first letter of the name on the accent colour; optionally with the presence dot.
Item {
    id: avatar

    property string serverId
    property string userId
    property string fallbackName
    property string fallbackAvatarUrl
    property string fallbackAvatarHash
    property real size: 40
    property bool showPresence: false

    width: size
    height: size

    MemberAvatarSource {
        id: member
        serverId: avatar.serverId
        userId: avatar.userId
        fallbackName: avatar.fallbackName
        fallbackAvatarUrl: avatar.fallbackAvatarUrl
        fallbackAvatarHash: avatar.fallbackAvatarHash
    }

    AvatarSource {
        id: global
        url: member.serverAvatarBytes.length === 0 && member.globalKey.length > 0 ? member.globalUrl : undefined
        cacheKey: member.serverAvatarBytes.length === 0 && member.globalKey.length > 0 ? member.globalKey : undefined
    }

    ShapedImage {
        id: picture
        objectName: "memberPicture"
        anchors.fill: parent
        shape: ShapedImage.Circle
        fillColor: "#7C4DFF"
        bytes: member.serverAvatarBytes.length > 0 ? member.serverAvatarBytes : global.bytes
        maxDecodeSide: Math.max(64, Math.ceil(avatar.size * 2))
    }

    Text {
        objectName: "memberInitial"
        anchors.centerIn: parent
        visible: !picture.hasImage
        text: member.initial
        textFormat: Text.PlainText
        color: "white"
        font.weight: Font.Bold
        font.pixelSize: Math.max(1, avatar.size * 0.4)
    }

    PresenceIndicator {
        visible: avatar.showPresence
        diameter: avatar.size * 0.36
        x: avatar.width - width + 1
        y: avatar.height - height + 1
        status: member.status
    }
}
