#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>

namespace ch {

// The secure credential store refused or could not be reached.
class SecureStorageError : public std::runtime_error {
public:
    explicit SecureStorageError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The platform's secure credential store, one text per key. Every operation throws
// SecureStorageError when the store fails; a key that is not there is no failure.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// The system's store through QtKeychain (on Linux the Secret Service), entries grouped under
// `service`. QtKeychain's plain-file fallback stays off: without a store, writes fail. QtKeychain
// lives in a module of ours opened by the first operation (`modulePath`, empty for the installed
// one); when it cannot be opened every operation fails as an unreachable store would.
class KeychainSecureStore final : public SecureStore {
public:
    // `service` empty: this process's profile (profileService()).
    explicit KeychainSecureStore(QString service = {}, QString modulePath = {});

    // The group of a client profile's entries: "CorvidHall" and the profile's data directory
    // (empty: this process's). Two copies of the client with different data directories (another
    // HOME, say) on one desktop session share the Secret Service but never each other's tokens.
    static QString profileService(const QString& dataDirectory = {});
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    // Whether a store answers at all (writes, reads back and removes a probe entry).
    static QCoro::Task<bool> probe(QString service);

private:
    QString service_;
    QString modulePath_;
};

// A store in memory, for tests and for machines without one; `setAvailable(false)` makes every
// operation fail as an unreachable store would.
class InMemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    void setAvailable(bool available) { available_ = available; }
    const QHash<QString, QString>& entries() const { return entries_; }

private:
    void check() const;
    bool available_ = true;
    QHash<QString, QString> entries_;
};

} // namespace ch
