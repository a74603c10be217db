#pragma once

#include "models/User.h"

#include <QList>
#include <QString>

namespace ch {

class PreferenceStore;

// The users this account blocked from this client. The global service lists friends and
// requests but no blocks, so the client keeps the blocks it made itself (with the name and
// avatar it knew at the time) per account in the preference store, where they survive restarts.
class KnownBlocks {
public:
    KnownBlocks(PreferenceStore* store, QString ownUserId);

    const QList<User>& users() const { return users_; }
    bool contains(const QString& userId) const;
    // Adds or refreshes the user's entry.
    void add(const User& user);
    // False when the user was not listed.
    bool remove(const QString& userId);

private:
    void save() const;

    PreferenceStore* store_;
    QString ownUserId_;
    QString key_;
    QList<User> users_;
};

} // namespace ch
