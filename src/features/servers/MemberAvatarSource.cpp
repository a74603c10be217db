/*
 * Follows one member of one server and works out what the avatar draws. A change of either id
 * schedules a microtask that renews the subscriptions; the member record then passes through
 * takeMember() to followServerAvatar(), which follows the bytes for that record's hash. The
 * getters other than the bytes work from the current fields when read, so changed() is what makes
 * bindings read them again.
 */
#include "features/servers/MemberAvatarSource.h"

#include "features/servers/MemberPresence.h"
#include "features/servers/ServerSettingsState.h"
#include "features/common/PresenceContract.h"

#include "core/avatars/AvatarKeys.h"
#include "core/avatars/AvatarProviders.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

#include <QPointer>

namespace ch {

MemberAvatarSource::MemberAvatarSource(QObject* parent) : QObject(parent)
{
    // The outputs depend on the ids and fallbacks too, and the fallback properties have no setter
    // of their own that could emit changed().
    connect(this, &MemberAvatarSource::inputsChanged, this, &MemberAvatarSource::changed);
}

void MemberAvatarSource::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    emit inputsChanged();
    resubscribe();
}

void MemberAvatarSource::setUserId(const QString& id)
{
    if (id == userId_)
        return;
    userId_ = id;
    emit inputsChanged();
    resubscribe();
}

void MemberAvatarSource::resubscribe()
{
    // Setting serverId and then userId calls this twice but schedules one task. The task reads the
    // ids when it runs, so it sees the final pair.
    if (pending_)
        return;
    pending_ = true;
    QPointer<MemberAvatarSource> self(this);
    scheduleMicrotask([self] {
        if (!self)
            return;
        self->pending_ = false;
        self->memberSub_ = {};
        self->presenceSub_ = {};
        // A null member also drops the avatar bytes and their subscription, so nothing of the
        // previous member stays on screen.
        if (self->serverId_.isEmpty() || self->userId_.isEmpty() || !ProviderContainer::hasApp()) {
            self->takeMember(std::nullopt);
            return;
        }
        const QString userId = self->userId_;
        MemberAvatarSource* raw = self.data();
        // Only this member's record: another member's change redraws nothing here.
        const auto entry = [userId](const ServerSettingsState& s) -> std::optional<Member> {
            const Member* m = s.findMember(userId);
            return m ? std::optional<Member>(*m) : std::nullopt;
        };
        self->memberSub_ = ProviderContainer::app().listen(
            serverSettingsProvider(self->serverId_).select(entry),
            [raw](const auto*, const std::optional<Member>& next) { raw->takeMember(next); }, ListenMode::FireImmediately);
        // Only this user's status: the dot follows it without the member list changing.
        self->presenceSub_ = ProviderContainer::app().listen(
            sharedPresenceProvider.select([userId](const PresenceState& s) { return s.getPresence(userId); }),
            [raw](const auto*, const UserStatus&) { emit raw->changed(); });
    });
}

void MemberAvatarSource::takeMember(const std::optional<Member>& member)
{
    member_ = member;
    followServerAvatar();
    emit changed();
}

void MemberAvatarSource::followServerAvatar()
{
    // Runs for each member record that arrives, even when the hash is the same; FireImmediately
    // then hands back what the provider already holds.
    bytesSub_ = {};
    serverBytes_.clear();
    if (!member_ || !member_->serverAvatarHash() || member_->serverAvatarHash()->isEmpty() || !ProviderContainer::hasApp())
        return;
    const MemberAvatarRequest request{serverId_, userId_, *member_->serverAvatarHash()};
    // While loading, when there is none and when it failed, the global avatar shows instead.
    bytesSub_ = ProviderContainer::app().listen(
        memberAvatarBytesProvider(request),
        [this](const auto*, const AsyncValue<AvatarBytes>& next) {
            const AvatarBytes* bytes = next.valueOrNull();
            // Two levels can be empty: no value yet (null pointer) or a value without bytes. Both
            // become an empty array.
            const QByteArray value = bytes && *bytes ? **bytes : QByteArray();
            if (value == serverBytes_)
                return;
            serverBytes_ = value;
            emit changed();
        },
        ListenMode::FireImmediately);
}

QString MemberAvatarSource::globalUrl() const
{
    // The address is withheld when there is no key, for example when a member has an address but
    // neither the member nor the fallback has a hash.
    const QString url = member_ && member_->avatarUrl() ? *member_->avatarUrl() : fallbackUrl_;
    return globalKey().isEmpty() ? QString() : url;
}

QString MemberAvatarSource::globalKey() const
{
    // Address and hash fall back separately, and only when the member's value is null; one that is
    // present but empty is kept and leads to an empty key.
    const QString url = member_ && member_->avatarUrl() ? *member_->avatarUrl() : fallbackUrl_;
    const QString hash = member_ && member_->avatarHash() ? *member_->avatarHash() : fallbackHash_;
    if (url.isEmpty() || hash.isEmpty())
        return {};
    return userAvatarKey(userId_, hash);
}

QString MemberAvatarSource::name() const
{
    if (member_)
        return member_->effectiveName();
    return fallbackName_.isEmpty() ? QStringLiteral("?") : fallbackName_;
}

QString MemberAvatarSource::initialOf(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // Counts UTF-16 units: 2 for an emoji stored as a surrogate pair, 1 for "b". Upper-casing may
    // lengthen the result, as "ß" becomes "SS".
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 && name.at(1).isLowSurrogate() ? 2 : 1;
    return name.left(length).toUpper();
}

QString MemberAvatarSource::initial() const
{
    return initialOf(member_ ? member_->effectiveName() : fallbackName_);
}

QString MemberAvatarSource::status() const
{
    if (!ProviderContainer::hasApp())
        return QStringLiteral("offline");
    // Presence is read at call time; the presence subscription stores nothing and only emits
    // changed().
    return MemberPresence::statusOf(ProviderContainer::app(), userId_, member_ ? member_->status() : UserStatus::offline);
}

} // namespace ch
