#include "core/storage/SecureStore.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace ch {
namespace {

struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <class J>
std::unique_ptr<J, JobDeleter> makeJob(const QString& service, const QString& key)
{
    std::unique_ptr<J, JobDeleter> job(new J(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QCoro::Task<void> run(QKeychain::Job* job)
{
    co_await qCoro(job, &QKeychain::Job::finished);
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
    auto pending = run(job.get());
    job->start();
    co_await pending;
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw SecureStorageError(job->errorString());
    co_return job->textData();
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
    job->setTextData(value);
    auto pending = run(job.get());
    job->start();
    co_await pending;
    if (job->error() != QKeychain::NoError)
        throw SecureStorageError(job->errorString());
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
    auto pending = run(job.get());
    job->start();
    co_await pending;
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw SecureStorageError(job->errorString());
}

QCoro::Task<bool> KeychainSecureStore::probe(QString service)
{
    KeychainSecureStore store(std::move(service));
    const QString key = QStringLiteral("probe");
    try {
        co_await store.write(key, QStringLiteral("probe-value"));
        const std::optional<QString> back = co_await store.read(key);
        co_await store.remove(key);
        co_return back == QStringLiteral("probe-value");
    } catch (const SecureStorageError&) {
    }
    co_return false;
}

void InMemorySecureStore::check() const
{
    if (!available_)
        throw SecureStorageError(QStringLiteral("The secure credential store is not available"));
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key)
{
    check();
    if (const auto it = entries_.constFind(key); it != entries_.cend())
        co_return QString(*it);  // a copy: QCoro moves from what co_return names
    co_return std::nullopt;
}

QCoro::Task<void> InMemorySecureStore::write(QString key, QString value)
{
    check();
    entries_.insert(key, value);
    co_return;
}

QCoro::Task<void> InMemorySecureStore::remove(QString key)
{
    check();
    entries_.remove(key);
    co_return;
}

} // namespace ch
