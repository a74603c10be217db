import QtQuick
import QtQuick.Controls
import CorvidHall.Users

// An inline reference to a user known only by id: a small avatar (with
// `avatarSize` above 0) wrapped in a user target with the hover card and the menu, then the name,
// wrapped in a user target with the menu only. The name is `name` when given, else "User " and the
// first six characters of the id; `memberName` (the server's name for the member, where the
// caller knows it) wins over both.
Row {
    id: ref
    objectName: "userRef"

    property string userId
    property var serverId: null
    property var name: null
    property var memberName: null
    property real avatarSize: 20
    property font font: Qt.font({ pixelSize: 12, weight: Font.DemiBold })
    property color color: "#DCDDDE"

    readonly property string shownName: memberName ? memberName : (name ? name : People.fallbackName(userId))
    readonly property var identity: People.fromId(userId, shownName)

    spacing: avatarSize > 0 ? 4 : 0

    UserTarget {
        visible: ref.avatarSize > 0
        width: ref.avatarSize
        height: ref.avatarSize
        identity: ref.identity
        serverId: ref.serverId
        IdentityAvatar {
            identity: ref.identity
            size: ref.avatarSize
            showPresence: !!ref.serverId
            livePresence: true
        }
    }
    UserTarget {
        width: label.implicitWidth
        height: label.implicitHeight
        identity: ref.identity
        serverId: ref.serverId
        hoverCard: false
        Label {
            id: label
            objectName: "userRefName"
            text: ref.shownName
            textFormat: Text.PlainText
            font: ref.font
            color: ref.color
            elide: Text.ElideRight
        }
    }
}
