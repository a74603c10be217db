import QtQuick
import Qt5Compat.GraphicalEffects
import CorvidHall.Theme
import CorvidHall.Widgets

// One overlay entry's avatar: the picture in a circle, or the initial on the primary colour
// while there is none (or it does not load), with the speaking ring while the entry speaks.
SpeakingAvatarRing {
    id: avatar
    property var entry
    property real size: 40
    objectName: "overlay_avatar_" + entry.userId
    speaking: entry.state === "speaking"
    width: size
    height: size
    Item {
        width: avatar.size
        height: avatar.size
        Rectangle {
            objectName: "overlay_avatar_initials_" + avatar.entry.userId
            anchors.fill: parent
            visible: image.status !== Image.Ready
            radius: width / 2
            color: Theme.primary
            Text {
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: avatar.entry.name.length > 0 ? avatar.entry.name.charAt(0).toUpperCase() : "?"
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Bold
                color: "white"
            }
        }
        Image {
            id: image
            objectName: "overlay_avatar_image_" + avatar.entry.userId
            anchors.fill: parent
            visible: status === Image.Ready
            source: avatar.entry.avatarUrl || ""
            sourceSize: Qt.size(avatar.size * 2, avatar.size * 2)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            layer.enabled: visible
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: image.width; height: image.height; radius: width / 2 }
            }
        }
    }
}
