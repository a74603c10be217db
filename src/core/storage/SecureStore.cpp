#include "core/storage/SecureStore.h"

#include <QCoreApplication>
#include <QThread>
#include <qt6keychain/keychain.h>

#include <coroutine>
#include <functional>
#include <memory>

namespace ch {
namespace {

// On Linux a keychain job loads libsecret, agrees a session key with the Secret Service, makes
// D-Bus round trips and decrypts the answer: tens of milliseconds that would hold up the UI
// thread at start-up. Every job runs on this one thread instead (QtKeychain keeps one queue per
// process, so all jobs must start from the same thread), in the order they were asked for.
class KeychainThread {
public:
    static KeychainThread& instance()
    {
        static KeychainThread* const thread = [] {
            auto* made = new KeychainThread;
            qAddPostRoutine([] { instance().stop(); });
            return made;
        }();
        return *thread;
    }

    template <class F>
    void post(F work)
    {
        QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
    }

private:
    KeychainThread()
    {
        thread_.setObjectName(QStringLiteral("keychain"));
        context_->moveToThread(&thread_);
        thread_.start();
    }

    // A job still waiting for the Secret Service is left to the end of the process; a thread that
    // does not stop in time is left running rather than destroyed under its feet.
    void stop()
    {
        thread_.quit();
        if (thread_.wait(3000))
            delete context_;
    }

    QThread thread_;
    QObject* context_ = new QObject;
};

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

using MakeJob = std::function<QKeychain::Job*(const QString& service)>;

// Runs the job made by `make` on the keychain thread and resumes the awaiting coroutine on the
// application's thread (the token store is used there) with its outcome.
class JobOnKeychainThread {
public:
    JobOnKeychainThread(QString service, MakeJob make) : state_(std::make_shared<State>())
    {
        state_->service = std::move(service);
        state_->make = std::move(make);
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        state_->waiter = waiter;
        KeychainThread::instance().post([state = state_] {
            QKeychain::Job* job = state->make(state->service);
            job->setAutoDelete(false);
            job->setInsecureFallback(false);
            QObject::connect(job, &QKeychain::Job::finished, job, [state](QKeychain::Job* done) {
                state->outcome.error = done->error();
                state->outcome.errorString = done->errorString();
                if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                    state->outcome.text = read->textData();
                done->deleteLater();
                // Without an application object nothing would resume the waiter: it is dropped.
                if (QCoreApplication* app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(app, [state] { state->waiter.resume(); }, Qt::QueuedConnection);
            });
            job->start();
        });
    }
    JobOutcome await_resume() const { return state_->outcome; }

private:
    struct State {
        QString service;
        MakeJob make;
        std::coroutine_handle<> waiter;
        JobOutcome outcome;
    };
    std::shared_ptr<State> state_;
};

template <class J>
MakeJob jobFor(const QString& key, std::function<void(J&)> setUp = {})
{
    return [key, setUp](const QString& service) -> QKeychain::Job* {
        auto* job = new J(service);
        job->setKey(key);
        if (setUp)
            setUp(*job);
        return job;
    };
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    JobOnKeychainThread job(service_, jobFor<QKeychain::ReadPasswordJob>(key));
    const JobOutcome outcome = co_await job;
    if (outcome.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (outcome.error != QKeychain::NoError)
        throw SecureStorageError(outcome.errorString);
    co_return outcome.text;
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    const std::function<void(QKeychain::WritePasswordJob&)> setText = [value](QKeychain::WritePasswordJob& job) {
        job.setTextData(value);
    };
    JobOnKeychainThread job(service_, jobFor<QKeychain::WritePasswordJob>(key, setText));
    const JobOutcome outcome = co_await job;
    if (outcome.error != QKeychain::NoError)
        throw SecureStorageError(outcome.errorString);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    JobOnKeychainThread job(service_, jobFor<QKeychain::DeletePasswordJob>(key));
    const JobOutcome outcome = co_await job;
    if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
        throw SecureStorageError(outcome.errorString);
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
