import QtQuick
import QtQuick.Controls
import CorvidHall.Users
import CorvidHall.Servers

// An inline reference to a user known only by id: a small avatar (with `avatarSize` above 0)
// wrapped in a user target with the hover card and the menu, then the name, wrapped in a user
// target with the menu only. The name is `name` when given, else "User " and the first six
// characters of the id. Inside a server (`serverId`), the server's member list decides: a
// member's server name wins over both, and the avatar is the member's server avatar with its
// live presence dot.
Row {
    id: ref
    objectName: "userRef"

    property string userId
    property var serverId: null
    property var name: null
    property real avatarSize: 20
    property font font: Qt.font({ pixelSize: 12, weight: Font.DemiBold })
    property color color: "#DCDDDE"

    readonly property bool inServer: !!serverId
    readonly property string givenName: name ? name : People.fallbackName(userId)
    // The member's name when the server lists the user, else the given name.
    readonly property string shownName: inServer ? member.name : givenName
    readonly property var identity: People.fromId(userId, shownName)

    spacing: avatarSize > 0 ? 4 : 0

    MemberAvatarSource {
        id: member
        serverId: ref.inServer ? ref.serverId : ""
        userId: ref.inServer ? ref.userId : ""
        fallbackName: ref.givenName
    }

    UserTarget {
        visible: ref.avatarSize > 0
        width: ref.avatarSize
        height: ref.avatarSize
        identity: ref.identity
        serverId: ref.serverId
        IdentityAvatar {
            visible: !ref.inServer
            identity: ref.identity
            size: ref.avatarSize
        }
        Loader {
            active: ref.inServer && ref.avatarSize > 0
            sourceComponent: MemberAvatar {
                serverId: ref.serverId
                userId: ref.userId
                fallbackName: ref.shownName
                size: ref.avatarSize
                showPresence: true
            }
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
