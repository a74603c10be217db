#include "core/storage/SecureStore.h"

#include "core/storage/KeychainModule.h"
#include "core/utils/ModuleFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <coroutine>
#include <memory>

namespace ch {
namespace {

Q_LOGGING_CATEGORY(lcKeychain, "corvidhall.storage.tokens")

// One request on its way: made and resumed on the application's thread, run on the keychain
// thread. Exactly one of the two ends claims it and resumes its waiter: the answer, or the stop of
// the keychain thread at exit (then it ends cancelled, so that no coroutine frame is left behind).
struct KeychainJobState {
    QString modulePath;
    KeychainRequest request;
    std::coroutine_handle<> waiter;
    KeychainOutcome outcome;            // written by the keychain thread before `answered`
    std::atomic<bool> answered = false;
    std::atomic<bool> claimed = false;
    bool cancelled = false;
};

KeychainOutcome cancelledOutcome()
{
    return {KeychainOutcome::Status::Failed, QStringLiteral("The secure credential store is not available"), {}};
}

// On Linux a keychain job loads libsecret, agrees a session key with the Secret Service, makes
// D-Bus round trips and decrypts the answer: tens of milliseconds that would hold up the UI
// thread at start-up. Every job runs on this one thread instead (QtKeychain keeps one queue per
// process, so all jobs must start from the same thread), in the order they were asked for; the
// keychain module is opened there too, by the first job.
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

    bool stopped() const { return stopped_; }

    // Application thread.
    void start(const std::shared_ptr<KeychainJobState>& state)
    {
        pending_.insert(state.get(), state);
        QMetaObject::invokeMethod(context_, [state] { run(state); }, Qt::QueuedConnection);
    }

    // Application thread: the waiter resumes unless the other end already claimed the job.
    void resume(const std::shared_ptr<KeychainJobState>& state, bool cancelled)
    {
        if (state->claimed.exchange(true))
            return;
        pending_.remove(state.get());
        state->cancelled = cancelled;
        state->waiter.resume();
    }

private:
    KeychainThread()
    {
        thread_.setObjectName(QStringLiteral("keychain"));
        context_->moveToThread(&thread_);
        thread_.start();
    }

    // Keychain thread.
    static void run(const std::shared_ptr<KeychainJobState>& state);

    // At exit: jobs still waiting end, answered or cancelled; a thread that does not stop in
    // time is left running rather than destroyed under its feet.
    void stop()
    {
        stopped_ = true;
        thread_.quit();
        if (thread_.wait(3000))
            delete context_;
        const auto left = pending_;
        for (const std::shared_ptr<KeychainJobState>& state : left)
            resume(state, !state->answered.load());
    }

    QThread thread_;
    QObject* context_ = new QObject;
    QHash<KeychainJobState*, std::shared_ptr<KeychainJobState>> pending_;
    bool stopped_ = false;
};

// Opens the keychain module at `path` once per process (QLibrary keeps it loaded); null, logged
// once, when it cannot be opened. Only the keychain thread calls it.
KeychainModuleEntry openKeychainModule(const QString& path)
{
    static QHash<QString, KeychainModuleEntry> opened;
    if (const auto it = opened.constFind(path); it != opened.cend())
        return *it;
    QLibrary library(path);
    const auto entry = reinterpret_cast<KeychainModuleEntry>(library.resolve(keychainModuleEntry));
    if (!entry)
        qCWarning(lcKeychain).noquote() << "[tokens] the keychain module cannot be loaded:" << library.errorString();
    opened.insert(path, entry);
    return entry;
}

void KeychainThread::run(const std::shared_ptr<KeychainJobState>& state)
{
    const auto finish = [state](const KeychainOutcome& outcome) {
        state->outcome = outcome;
        state->answered.store(true);
        // Without an application object nothing would resume the waiter: it is dropped.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [state] { instance().resume(state, false); }, Qt::QueuedConnection);
    };
    if (const KeychainModuleEntry start = openKeychainModule(state->modulePath))
        start(state->request, finish);
    else
        finish(cancelledOutcome());
}

// Runs one request on the keychain thread and resumes the awaiting coroutine on the
// application's thread (the token store is used there) with its outcome. A module that cannot be
// opened answers as an unreachable store, and so does a job asked for or left at exit.
class KeychainJob {
public:
    KeychainJob(QString modulePath, KeychainRequest request) : state_(std::make_shared<KeychainJobState>())
    {
        state_->modulePath = std::move(modulePath);
        state_->request = std::move(request);
    }

    bool await_ready() const noexcept { return KeychainThread::instance().stopped(); }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        state_->waiter = waiter;
        KeychainThread::instance().start(state_);
    }
    KeychainOutcome await_resume() const
    {
        if (state_->cancelled || !state_->answered.load())
            return cancelledOutcome();
        return state_->outcome;
    }

private:
    std::shared_ptr<KeychainJobState> state_;
};

} // namespace

QString KeychainSecureStore::profileService(const QString& dataDirectory)
{
    const QString profile = dataDirectory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                                    : dataDirectory;
    return QStringLiteral("CorvidHall ") + QDir::cleanPath(profile);
}

KeychainSecureStore::KeychainSecureStore(QString service, QString modulePath)
    : service_(service.isEmpty() ? profileService() : std::move(service)),
      modulePath_(modulePath.isEmpty() ? moduleFile(QStringLiteral("libcorvidhall_keychain.so"), CH_KEYCHAIN_MODULE_BUILD_DIR)
                                       : std::move(modulePath))
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    KeychainJob job(modulePath_, {KeychainOperation::Read, service_, key, {}});
    const KeychainOutcome outcome = co_await job;
    if (outcome.status == KeychainOutcome::Status::NotFound)
        co_return std::nullopt;
    if (outcome.status == KeychainOutcome::Status::Failed)
        throw SecureStorageError(outcome.errorString);
    co_return outcome.text;
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    KeychainJob job(modulePath_, {KeychainOperation::Write, service_, key, value});
    const KeychainOutcome outcome = co_await job;
    if (outcome.status != KeychainOutcome::Status::Done)
        throw SecureStorageError(outcome.errorString);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    KeychainJob job(modulePath_, {KeychainOperation::Remove, service_, key, {}});
    const KeychainOutcome outcome = co_await job;
    if (outcome.status == KeychainOutcome::Status::Failed)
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
