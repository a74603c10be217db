import QtQuick
import CorvidHall.Widgets
import CorvidHall.Users

// The round avatar of a UserIdentity with an optional presence dot; with `livePresence` the dot
// follows the presence store for that user only, else it shows the identity's status.
UserAvatar {
    id: avatar
    objectName: "identityAvatar"

    property var identity
    user: identity
    liveStatus: live.status

    PresenceWatch {
        id: live
        userId: avatar.livePresence && avatar.identity ? avatar.identity.userId : ""
    }
}
