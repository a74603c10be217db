/*
 * Remembers, per server, the channel recorded last, and keeps that map both as notifier state and
 * as JSON text in the preference store. Construction starts from an empty, unhydrated state and
 * queues one read of the stored text. A record changes the state at once, but it is written out
 * directly only after hydration; an earlier one waits for hydrate, which merges it in and then
 * saves.
 */
#include "features/channels/LastVisitedChannels.h"

#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ch {

namespace detail {

std::unique_ptr<LastVisitedChannelNotifier> buildLastVisitedChannelNotifier(Ref& ref)
{
    ref.read(userSessionRegistryProvider)
        ->registerPerUserProvider(6, QStringLiteral("lastVisitedChannelProvider"),
                                  [](ProviderContainer& c) { c.invalidate(lastVisitedChannelProvider); });
    // Watching ties the notifier to the current user id, although the value itself is not used: a
    // change of user builds a new notifier, which reads the store again.
    ref.watch(currentUserIdProvider);
    return std::make_unique<LastVisitedChannelNotifier>(ref);
}

} // namespace detail

namespace {

std::optional<QMap<QString, QString>> readStored(PreferenceStore& preferences)
{
    const std::optional<QString> text = preferences.getString(lastVisitedChannelsKey);
    if (!text || text->isEmpty())
        return QMap<QString, QString>();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QMap<QString, QString> map;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A single non-string value makes the whole text unusable, so a partial map is never
        // returned; hydrate then goes on with an empty one.
        if (!it.value().isString())
            return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

} // namespace

LastVisitedChannelNotifier::LastVisitedChannelNotifier(Ref& ref)
    : Notifier(LastVisitedChannels{}), ref_(ref)
{
    // Hydration runs after the constructor has returned, and the token stops it if the notifier is
    // gone by then.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (alive)
            hydrate();
    });
}

void LastVisitedChannelNotifier::hydrate()
{
    std::optional<QMap<QString, QString>> stored;
    try {
        stored = readStored(*ref_.read(preferenceStoreProvider));
    } catch (...) {
    }
    LastVisitedChannels next;
    next.channels = stored.value_or(QMap<QString, QString>());
    // What was recorded before the stored map arrived is newer than it.
    for (auto it = state().channels.cbegin(); it != state().channels.cend(); ++it)
        next.channels.insert(it.key(), it.value());
    next.isHydrated = true;
    setState(std::move(next));
    // The set only tells that something is not yet stored; the save writes the merged map whole.
    // The new state must be set first, because save reads it from there.
    if (!recordedEarly_.isEmpty()) {
        recordedEarly_.clear();
        save();
    }
}

void LastVisitedChannelNotifier::record(const QString& serverId, const QString& channelId)
{
    updateState([&](const LastVisitedChannels& old) {
        LastVisitedChannels next = old;
        next.channels.insert(serverId, channelId);
        return next;
    });
    if (!state().isHydrated) {
        recordedEarly_.insert(serverId);  // saved, merged with the stored map, once it is read
        return;
    }
    save();
}

void LastVisitedChannelNotifier::save()
{
    QJsonObject object;
    for (auto it = state().channels.cbegin(); it != state().channels.cend(); ++it)
        object.insert(it.key(), it.value());
    try {
        ref_.read(preferenceStoreProvider)
            ->setString(lastVisitedChannelsKey, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    } catch (...) {
    }
}

} // namespace ch
