/*
 * Keeps a list of blocked users in memory and mirrors it as a JSON array under a per-account key.
 * The constructor loads it and each change writes the whole list back. Without a store or a user
 * id it works in memory only.
 */
#include "features/friends/KnownBlocks.h"

#include "core/storage/PreferenceStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace ch {

KnownBlocks::KnownBlocks(PreferenceStore* store, QString ownUserId)
    : store_(store), ownUserId_(ownUserId),
      key_(PreferenceStore::userKey(ownUserId, QStringLiteral("blocked_users")))
{
    if (!store_ || ownUserId.isEmpty())
        return;
    const std::optional<QString> text = store_->getString(key_);
    if (!text)
        return;
    // A damaged value loses the remembered blocks, never the service's own state.
    for (const QJsonValue& v : QJsonDocument::fromJson(text->toUtf8()).array()) {
        try {
            const User user = User::fromJson(v.toObject());
            // Entries without an id are skipped, and of several with the same id the first one
            // stays, so ids are unique in the list.
            if (!user.userId().isEmpty() && !contains(user.userId()))
                users_.append(user);
        } catch (...) {
        }
    }
}

bool KnownBlocks::contains(const QString& userId) const
{
    return std::any_of(users_.begin(), users_.end(), [&](const User& u) { return u.userId() == userId; });
}

// Replaces by removing and appending, so a refreshed user moves to the end: [A, B] becomes [B, A].
void KnownBlocks::add(const User& user)
{
    remove(user.userId());
    users_.append(user);
    save();
}

bool KnownBlocks::remove(const QString& userId)
{
    if (users_.removeIf([&](const User& u) { return u.userId() == userId; }) == 0)
        return false;
    save();
    return true;
}

void KnownBlocks::save() const
{
    if (!store_ || ownUserId_.isEmpty())
        return;
    // An empty list is stored as no key at all, which the constructor reads as no blocks.
    if (users_.isEmpty()) {
        store_->remove(key_);
        return;
    }
    OrderedJson list = OrderedJson::array();
    for (const User& u : users_)
        list.push_back(u.toJson());
    store_->setString(key_, QString::fromStdString(list.dump()));
}

} // namespace ch
