#include "core/storage/ResilientSecureStorage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <mutex>

namespace ch {
namespace {

Q_LOGGING_CATEGORY(lcTokenStore, "corvidhall.storage.tokens")

std::mutex observerMutex;
ResilientSecureStorage::ValueObserver& observer()
{
    static ResilientSecureStorage::ValueObserver o;
    return o;
}

void notify(const QString& key, const QString& value)
{
    ResilientSecureStorage::ValueObserver o;
    {
        const std::lock_guard lock(observerMutex);
        o = observer();
    }
    if (o)
        o(key, value);
}

// True when the hint changed.
bool keepSessionHint(PreferenceStore& preferences, const QString& key, bool stored)
{
    if (key != ResilientSecureStorage::accessTokenKey || preferences.getBool(ResilientSecureStorage::sessionHintKey) == stored)
        return false;
    preferences.setBool(ResilientSecureStorage::sessionHintKey, stored);
    return true;
}

// In the secure store a token with a known owner is {"user_id": …, "token": …}; a bare value is
// a token of an older version (or of the plain preference entries), owner unknown.
QString encode(const QString& value, const QString& userId)
{
    if (userId.isEmpty())
        return value;
    const QJsonObject entry{{QStringLiteral("user_id"), userId}, {QStringLiteral("token"), value}};
    return QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

} // namespace

StoredToken ResilientSecureStorage::decodeEntry(const QString& stored)
{
    if (stored.startsWith(QLatin1Char('{'))) {
        const QJsonObject entry = QJsonDocument::fromJson(stored.toUtf8()).object();
        const QJsonValue token = entry.value(QStringLiteral("token"));
        if (token.isString())
            return StoredToken{token.toString(), entry.value(QStringLiteral("user_id")).toString()};
    }
    return StoredToken{stored, {}};
}

ResilientSecureStorage::SessionHint ResilientSecureStorage::sessionHint(const PreferenceStore& preferences)
{
    const std::optional<bool> stored = preferences.getBool(sessionHintKey);
    if (!stored)
        return SessionHint::Unknown;
    return *stored ? SessionHint::Session : SessionHint::NoSession;
}

void ResilientSecureStorage::setValueObserver(ValueObserver o)
{
    const std::lock_guard lock(observerMutex);
    observer() = std::move(o);
}

ResilientSecureStorage::ResilientSecureStorage(std::shared_ptr<SecureStore> secure,
                                               std::shared_ptr<PreferenceStore> preferences)
    : secure_(std::move(secure)), preferences_(std::move(preferences))
{
}

// Each operation holds its own references to the two stores: a read of the keychain can take
// seconds over D-Bus, and the storage that started it may be gone when the answer comes.
QCoro::Task<std::optional<StoredToken>> ResilientSecureStorage::read(QString key) const
{
    const std::shared_ptr<SecureStore> secure = secure_;
    const std::shared_ptr<PreferenceStore> preferences = preferences_;
    std::optional<QString> value;
    bool answered = false;
    try {
        value = co_await secure->read(key);
        answered = true;
    } catch (const std::exception& e) {
        qCWarning(lcTokenStore).noquote() << "[tokens] secure store read failed for" << key << ":" << e.what();
    }
    if (value) {
        StoredToken token = decodeEntry(*value);
        keepSessionHint(*preferences, key, !token.value.isEmpty());
        notify(key, token.value);
        co_return std::optional<StoredToken>(std::move(token));
    }
    const QString old = oldEntryKey(key);
    const std::optional<QString> plain = preferences->getString(old);
    // An unreachable store says nothing about what it holds: the hint stays as it was.
    if (plain || answered)
        keepSessionHint(*preferences, key, plain && !plain->isEmpty());
    if (!plain)
        co_return std::optional<StoredToken>();
    notify(key, *plain);
    // A token in the preference file is readable by anything that reads the file: move it into
    // the secure store now rather than at the next refresh, and keep it where it is only when the
    // store does not take it (so the session survives).
    try {
        co_await secure->write(key, *plain);
        preferences->remove(old);
        qCDebug(lcTokenStore).noquote() << "[tokens] moved the old entry of" << key << "into the secure store";
    } catch (const std::exception&) {
    }
    co_return std::optional<StoredToken>(StoredToken{*plain, {}});
}

QCoro::Task<void> ResilientSecureStorage::write(QString key, QString value, QString userId) const
{
    const std::shared_ptr<SecureStore> secure = secure_;
    const std::shared_ptr<PreferenceStore> preferences = preferences_;
    // The hint says "stored" before the token is, on disk, and stays so when the write fails: a
    // start that trusts a "none stored" hint must never find it beside a token (after a crash
    // mid-write, say).
    if (!value.isEmpty() && keepSessionHint(*preferences, key, true))
        preferences->sync();
    try {
        co_await secure->write(key, encode(value, userId));
    } catch (const SecureStorageError&) {
        throw;
    } catch (const std::exception& e) {
        throw SecureStorageError(QString::fromUtf8(e.what()));
    }
    preferences->remove(oldEntryKey(key));
    if (value.isEmpty())
        keepSessionHint(*preferences, key, false);
    notify(key, value);
}

QCoro::Task<void> ResilientSecureStorage::remove(QString key) const
{
    const std::shared_ptr<SecureStore> secure = secure_;
    const std::shared_ptr<PreferenceStore> preferences = preferences_;
    bool removed = false;
    try {
        co_await secure->remove(key);
        removed = true;
    } catch (const std::exception& e) {
        qCWarning(lcTokenStore).noquote() << "[tokens] secure store delete failed for" << key << ":" << e.what();
    }
    preferences->remove(oldEntryKey(key));
    // A delete the store refused may have left the token there: the hint then stays as it was.
    if (removed)
        keepSessionHint(*preferences, key, false);
    notify(key, QString());
}

} // namespace ch
