#pragma once

#include "core/storage/PreferenceStore.h"
#include "core/storage/SecureStore.h"

#include <functional>
#include <memory>

namespace ch {

// A token as the store keeps it: the value and the id of the user it was issued to. `userId` is
// empty for a token stored by an older version, whose owner the store cannot tell.
struct StoredToken {
    QString value;
    QString userId;
    bool operator==(const StoredToken&) const = default;
};

// The token store: the session's access and refresh tokens in the secure credential store.
// Earlier versions kept them as plain preference entries "ss_fb_" + key; those are still read,
// moved into the secure store at once when it takes them, and removed whenever the key is
// written or deleted. Nothing here ever writes a token to the preference store.
// Each token is kept together with the id of its user, so that a session never goes on with a
// token another account left in the same profile (see AuthNotifier).
class ResilientSecureStorage {
public:
    static inline const QString accessTokenKey = QStringLiteral("auth_access_token");
    static inline const QString refreshTokenKey = QStringLiteral("auth_refresh_token");

    ResilientSecureStorage(std::shared_ptr<SecureStore> secure, std::shared_ptr<PreferenceStore> preferences);

    // The token, or null when none is stored. A failing secure store counts as nothing stored.
    QCoro::Task<std::optional<StoredToken>> read(QString key) const;
    // Stores `value` as a token of `userId` (empty: owner unknown). Throws SecureStorageError when
    // the secure store refuses the value.
    QCoro::Task<void> write(QString key, QString value, QString userId = {}) const;
    // Never fails because of the secure store.
    QCoro::Task<void> remove(QString key) const;

    static QString oldEntryKey(const QString& key) { return QStringLiteral("ss_fb_") + key; }
    // A token as the secure store holds it, taken apart.
    static StoredToken decodeEntry(const QString& entry);

    // Whether a session is stored, kept with the preferences so that start-up can choose its first
    // page, and put off reading the secure store, before the store answers. Not a secret: it never
    // holds a token or an id. It follows the access token: set before one is written (and left set
    // when the write fails), cleared when a delete succeeds, and put right whenever a read of it
    // gets a definite answer. So "none stored" is wrong only when the store changed behind this
    // preference file's back (another copy of the client, a restored file).
    enum class SessionHint { Unknown, NoSession, Session };
    static inline const QString sessionHintKey = QStringLiteral("auth_session_stored");
    static SessionHint sessionHint(const PreferenceStore& preferences);

    // Told of every token value read or written (and of "" when a key is deleted), so that error
    // reports can blank the values the client holds. One observer for the process.
    using ValueObserver = std::function<void(const QString& key, const QString& value)>;
    static void setValueObserver(ValueObserver observer);

private:
    std::shared_ptr<SecureStore> secure_;
    std::shared_ptr<PreferenceStore> preferences_;
};

// The system's secure credential store, its entries grouped by this client's profile (see
// KeychainSecureStore::profileService); tests override it with an InMemorySecureStore.
inline const Provider<std::shared_ptr<SecureStore>> secureStoreProvider{
    "secureStoreProvider", [](Ref&) -> std::shared_ptr<SecureStore> {
        return std::make_shared<KeychainSecureStore>(KeychainSecureStore::profileService());
    }};

inline const Provider<std::shared_ptr<ResilientSecureStorage>> tokenStoreProvider{
    "tokenStoreProvider", [](Ref& ref) {
        return std::make_shared<ResilientSecureStorage>(ref.watch(secureStoreProvider), ref.watch(preferenceStoreProvider));
    }};

} // namespace ch
