#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace ch {

// News worth telling the user, handed by the features that notice it to the notification
// service over the app event bus. Created whole by the emitter and never changed afterwards.

// A direct message, a message in a server channel other than the one on screen, or a new forum
// post (body: its title). title: the author's display name for direct messages.
struct NewMessageNotification {
    QString channelId;
    std::optional<QString> title;
    QString body;
    bool isDm = false;
    bool operator==(const NewMessageNotification&) const = default;
};

// The user was mentioned in a server channel, forum post or comment.
struct MentionNotification {
    QString channelId;
    std::optional<QString> title;
    QString body;
    bool operator==(const MentionNotification&) const = default;
};

struct FriendRequestNotification {
    QString displayName;
    bool operator==(const FriendRequestNotification&) const = default;
};

struct FriendAcceptedNotification {
    QString displayName;
    bool operator==(const FriendAcceptedNotification&) const = default;
};

// A direct-message call is ringing for the user.
struct IncomingCallNotification {
    QString dmChannelId;
    std::optional<QString> callerName;
    bool operator==(const IncomingCallNotification&) const = default;
};

// Somebody else started a (group) call in a direct-message channel; title: the starter's name.
struct CallStartedNotification {
    QString channelId;
    std::optional<QString> title;
    bool operator==(const CallStartedNotification&) const = default;
};

// The ringing call of the channel is over for this user; its call notification goes.
struct CallDismissNotification {
    QString dmChannelId;
    bool operator==(const CallDismissNotification&) const = default;
};

using AppNotificationEvent =
    std::variant<NewMessageNotification, MentionNotification, FriendRequestNotification, FriendAcceptedNotification,
                 IncomingCallNotification, CallStartedNotification, CallDismissNotification>;

// The record's name ("NewMessageNotification", …), as the log shows it.
QString notificationEventName(const AppNotificationEvent& event);

} // namespace ch
