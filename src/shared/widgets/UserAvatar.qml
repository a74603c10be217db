import QtQuick
import CorvidHall.Widgets

// A user's picture (the avatar thumbnail, through the avatar cache) or, while it loads, when
// there is none or it failed, the first letter of the display name on the accent colour. With
// `showPresence` a status dot sits at the bottom right, 1 px past the edges: the live status
// (`liveStatus`, offline while unknown) with `livePresence`, else the status of the record.
Item {
    id: avatar

    // A User record (or any object with userId, displayName, avatarThumbUrl, avatarHash, status).
    property var user
    property real size: 40
    property bool showPresence: false
    property bool livePresence: false
    property bool superellipse: false
    // The live status of the user, set by whoever follows presence; empty while unknown.
    property string liveStatus: ""

    readonly property string cacheKey: user && user.avatarThumbUrl && user.avatarHash
                                       ? user.userId + "_" + user.avatarHash : ""
    readonly property string initial: user && user.displayName && user.displayName.length > 0
                                      ? String.fromCodePoint(user.displayName.codePointAt(0)).toUpperCase() : "?"
    readonly property bool hasPicture: picture.hasImage

    width: size
    height: size

    AvatarSource {
        id: source
        url: avatar.cacheKey.length > 0 ? avatar.user.avatarThumbUrl : undefined
        cacheKey: avatar.cacheKey.length > 0 ? avatar.cacheKey : undefined
    }

    ShapedImage {
        id: picture
        objectName: "avatarPicture"
        anchors.fill: parent
        shape: avatar.superellipse ? ShapedImage.Superellipse : ShapedImage.Circle
        fillColor: "#7C4DFF"
        bytes: source.bytes
        maxDecodeSide: Math.max(64, Math.ceil(avatar.size * 2))
    }

    Text {
        objectName: "avatarInitial"
        anchors.centerIn: parent
        visible: !picture.hasImage
        text: avatar.initial
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: Math.max(1, avatar.size * 0.4)
    }

    PresenceIndicator {
        visible: avatar.showPresence
        diameter: avatar.size * 0.36
        x: avatar.width - width + 1
        y: avatar.height - height + 1
        status: avatar.livePresence ? (avatar.liveStatus.length > 0 ? avatar.liveStatus : "offline")
                                    : (avatar.user && avatar.user.status ? avatar.user.status : "offline")
    }
}
