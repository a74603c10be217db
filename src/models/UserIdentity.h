#pragma once

#include "models/DmChannel.h"
#include "models/Server.h"
#include "models/User.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// The one record every view that stands for a person takes, whatever the person's
// data came from: a global User, a server Member, a direct-message member, or only an id.
class UserIdentity {
    Q_GADGET
    QML_VALUE_TYPE(userIdentity)
    Q_PROPERTY(QString userId READ userIdQml CONSTANT)
    Q_PROPERTY(QString displayName READ displayNameQml CONSTANT)
    Q_PROPERTY(QVariant globalHandle READ qmlGlobalHandle CONSTANT)
    Q_PROPERTY(QString status READ qmlStatus CONSTANT)
    Q_PROPERTY(QVariant avatarHash READ qmlAvatarHash CONSTANT)
    // The address the avatar loads from; also under the name UserAvatar reads (avatarThumbUrl).
    Q_PROPERTY(QVariant avatarUrl READ qmlAvatarUrl CONSTANT)
    Q_PROPERTY(QVariant avatarThumbUrl READ qmlAvatarUrl CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)
public:
    QString userId;
    QString displayName;
    std::optional<QString> globalHandle;
    UserStatus status = UserStatus::offline;
    std::optional<QString> avatarHash;
    std::optional<QString> avatarUrl;

    // The avatar is the user's thumbnail address (avatarThumbUrl), not the full one.
    static UserIdentity fromUser(const User& user);
    // Member::effectiveName; the per-server avatar hash when present, else the global one; the
    // member's avatar URL.
    static UserIdentity fromMember(const Member& member);
    // Through DmChannelMember::toUser.
    static UserIdentity fromDmMember(const DmChannelMember& member);
    // Only an id and a name (UserRef): status offline and nothing else.
    static UserIdentity fromId(const QString& userId, const std::optional<QString>& name = std::nullopt);

    // A User with what the identity knows (id, name, handle, avatar) and defaults elsewhere.
    User toUser() const;

    // "User " and the first six characters of the id (the whole id when shorter).
    static QString fallbackName(const QString& userId);
    // The avatar cache key: userId + "_" + avatarHash, or + a stable hash of the URL without one;
    // empty without a URL.
    QString avatarCacheKey() const;

    bool isValid() const { return !userId.isEmpty(); }
    bool operator==(const UserIdentity&) const = default;

private:
    QString userIdQml() const { return userId; }
    QString displayNameQml() const { return displayName; }
    QVariant qmlGlobalHandle() const { return globalHandle ? QVariant(*globalHandle) : QVariant(); }
    QString qmlStatus() const { return enumNameString(status); }
    QVariant qmlAvatarHash() const { return avatarHash ? QVariant(*avatarHash) : QVariant(); }
    QVariant qmlAvatarUrl() const { return avatarUrl ? QVariant(*avatarUrl) : QVariant(); }
};

} // namespace ch
