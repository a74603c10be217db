// The token store over a real Secret Service when this machine can run one (the test command
// starts gnome-keyring in a private session bus), and over the in-memory store always: reading
// and removing the old plain entries, and never writing a token to the preference file.

#include "core/storage/ResilientSecureStorage.h"
#include "support/TaskRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoroTimer>
#include <QTest>

using namespace ch;

namespace {

// Runs a task to its end; throws what it threw.
template <class T>
T run(QCoro::Task<T> task)
{
    auto out = ch::test::runToEnd(std::move(task));
    if (out.error)
        std::rethrow_exception(out.error);
    return std::move(*out.value);
}

void run(QCoro::Task<void> task)
{
    if (const std::exception_ptr error = ch::test::finish(std::move(task)))
        std::rethrow_exception(error);
}

// A store whose every answer waits for a timer, as a keychain over D-Bus can take its time.
class WaitingSecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await wait();
        co_return co_await inner.read(key);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        co_await wait();
        co_await inner.write(key, value);
    }
    QCoro::Task<void> remove(QString key) override
    {
        co_await wait();
        co_await inner.remove(key);
    }
    InMemorySecureStore inner;

private:
    static QCoro::Task<void> wait()
    {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(30);
        co_await timer;
    }
};

std::optional<QString> valueOf(const std::optional<StoredToken>& token)
{
    return token ? std::optional<QString>(token->value) : std::nullopt;
}

const QString accessKey = ResilientSecureStorage::accessTokenKey;
const QString refreshKey = ResilientSecureStorage::refreshTokenKey;

} // namespace

class TokenStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    std::shared_ptr<SecureStore> secure;
    std::optional<bool> keychainUp;
    QString keychainService;

    // False when the backend cannot run here.
    bool setUpBackend(const QString& backend)
    {
        prefs = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs-%1.ini").arg(QTest::currentDataTag())));
        for (const QString& key : prefs->keys())
            prefs->remove(key);
        if (backend == QLatin1String("memory")) {
            secure = std::make_shared<InMemorySecureStore>();
            return true;
        }
        if (!keychainUp)
            keychainUp = run(KeychainSecureStore::probe(keychainService));
        if (!*keychainUp)
            return false;
        secure = std::make_shared<KeychainSecureStore>(keychainService);
        run(secure->remove(accessKey));
        run(secure->remove(refreshKey));
        return true;
    }

    void addBackends()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("memory") << "memory";
        QTest::newRow("secret service") << "keychain";
    }

    // No token value anywhere in the preference file.
    bool fileHoldsNone(const QStringList& tokens)
    {
        prefs->sync();
        QFile file(prefs->filePath());
        if (!file.open(QIODevice::ReadOnly))
            return true;  // never written
        const QByteArray text = file.readAll();
        for (const QString& token : tokens) {
            if (text.contains(token.toUtf8()))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        keychainService = QStringLiteral("CorvidHall-test-%1").arg(QCoreApplication::applicationPid());
    }

    void cleanup()
    {
        if (secure) {
            try {
                run(secure->remove(accessKey));
                run(secure->remove(refreshKey));
            } catch (...) {
            }
        }
        secure.reset();
    }

    void earlierVersionOldEntries_data() { addBackends(); }
    void earlierVersionOldEntries()
    {
        QFETCH(QString, backend);
        if (!setUpBackend(backend))
            QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
        prefs->setString(ResilientSecureStorage::oldEntryKey(accessKey), QStringLiteral("old-access-token"));
        prefs->setString(ResilientSecureStorage::oldEntryKey(refreshKey), QStringLiteral("old-refresh-token"));
        const ResilientSecureStorage store(secure, prefs);
        QCOMPARE(valueOf(run(store.read(accessKey))), std::optional<QString>(QStringLiteral("old-access-token")));
        QCOMPARE(valueOf(run(store.read(refreshKey))), std::optional<QString>(QStringLiteral("old-refresh-token")));
        // Read once, moved into the secure store: the plain entries are gone.
        QVERIFY(!prefs->contains(ResilientSecureStorage::oldEntryKey(accessKey)));
        QVERIFY(!prefs->contains(ResilientSecureStorage::oldEntryKey(refreshKey)));
        QCOMPARE(run(secure->read(accessKey)), std::optional<QString>(QStringLiteral("old-access-token")));
        // The first refresh writes both (refreshKey token first).
        run(store.write(refreshKey, QStringLiteral("new-refresh-token")));
        run(store.write(accessKey, QStringLiteral("new-access-token")));
        QCOMPARE(valueOf(run(store.read(accessKey))), std::optional<QString>(QStringLiteral("new-access-token")));
        QCOMPARE(valueOf(run(store.read(refreshKey))), std::optional<QString>(QStringLiteral("new-refresh-token")));
        QVERIFY(fileHoldsNone({"old-access-token", "old-refresh-token", "new-access-token", "new-refresh-token"}));
    }

    void writeReplacesAnOldEntry_data() { addBackends(); }
    void writeReplacesAnOldEntry()
    {
        QFETCH(QString, backend);
        if (!setUpBackend(backend))
            QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
        prefs->setString(ResilientSecureStorage::oldEntryKey(accessKey), QStringLiteral("stale-value"));
        const ResilientSecureStorage store(secure, prefs);
        run(store.write(accessKey, QStringLiteral("fresh-value")));
        QCOMPARE(valueOf(run(store.read(accessKey))), std::optional<QString>(QStringLiteral("fresh-value")));
        QVERIFY(!prefs->contains(ResilientSecureStorage::oldEntryKey(accessKey)));
    }

    void deleteAndMissing_data() { addBackends(); }
    void deleteAndMissing()
    {
        QFETCH(QString, backend);
        if (!setUpBackend(backend))
            QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
        const ResilientSecureStorage store(secure, prefs);
        QCOMPARE(valueOf(run(store.read(refreshKey))), std::optional<QString>());
        // A key that exists only as an old entry.
        prefs->setString(ResilientSecureStorage::oldEntryKey(refreshKey), QStringLiteral("only-old"));
        run(store.remove(refreshKey));
        QVERIFY(!prefs->contains(ResilientSecureStorage::oldEntryKey(refreshKey)));
        QCOMPARE(valueOf(run(store.read(refreshKey))), std::optional<QString>());
        // And one in the secure store.
        run(store.write(accessKey, QStringLiteral("secure-value")));
        run(store.remove(accessKey));
        QCOMPARE(valueOf(run(store.read(accessKey))), std::optional<QString>());
    }

    // Without a reachable store (none answers, or the keychain module cannot be opened): read
    // falls back to the old entry (and keeps it, so the session survives), write fails, delete
    // still removes the old entry.
    void unreachableStore_data()
    {
        QTest::addColumn<bool>("moduleMissing");
        QTest::newRow("store does not answer") << false;
        QTest::newRow("keychain module missing") << true;
    }
    void unreachableStore()
    {
        QFETCH(bool, moduleMissing);
        prefs = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs-unreachable-%1.ini").arg(moduleMissing)));
        std::shared_ptr<SecureStore> unreachable;
        if (moduleMissing) {
            unreachable = std::make_shared<KeychainSecureStore>(keychainService, dir.filePath(QStringLiteral("no-such-module.so")));
        } else {
            auto memory = std::make_shared<InMemorySecureStore>();
            memory->setAvailable(false);
            unreachable = memory;
        }
        const ResilientSecureStorage store(unreachable, prefs);
        prefs->setString(ResilientSecureStorage::oldEntryKey(accessKey), QStringLiteral("kept-old-token"));
        QCOMPARE(valueOf(run(store.read(accessKey))), std::optional<QString>(QStringLiteral("kept-old-token")));
        QVERIFY(prefs->contains(ResilientSecureStorage::oldEntryKey(accessKey)));
        QCOMPARE(valueOf(run(store.read(refreshKey))), std::optional<QString>());
        QVERIFY_THROWS_EXCEPTION(SecureStorageError, run(store.write(refreshKey, QStringLiteral("refused-token"))));
        QVERIFY(fileHoldsNone({"refused-token"}));
        run(store.remove(accessKey));
        QVERIFY(!prefs->contains(ResilientSecureStorage::oldEntryKey(accessKey)));
    }

    // The storage that started an operation may be gone before the store answers (a sign-out
    // rebuilds it): the operation still ends, with the stores it began with.
    void anOperationOutlivesTheStorageThatStartedIt()
    {
        prefs = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs-outlived.ini")));
        prefs->setString(ResilientSecureStorage::oldEntryKey(accessKey), QStringLiteral("old-token"));
        auto waiting = std::make_shared<WaitingSecureStore>();
        auto storage = std::make_unique<ResilientSecureStorage>(waiting, prefs);
        QCoro::Task<std::optional<StoredToken>> read = storage->read(accessKey);
        QCoro::Task<void> write = storage->write(refreshKey, QStringLiteral("new-refresh"));
        storage.reset();
        QCOMPARE(valueOf(run(std::move(read))), std::optional<QString>(QStringLiteral("old-token")));
        run(std::move(write));
        QCOMPARE(run(waiting->inner.read(accessKey)), std::optional<QString>(QStringLiteral("old-token")));
        QCOMPARE(run(waiting->inner.read(refreshKey)), std::optional<QString>(QStringLiteral("new-refresh")));
        QVERIFY(!prefs->contains(ResilientSecureStorage::oldEntryKey(accessKey)));
    }

    // The hint beside the preferences follows the access token, and a definite read puts a stale
    // one right; the refresh token alone changes nothing.
    void sessionHintFollowsTheAccessToken_data() { addBackends(); }
    void sessionHintFollowsTheAccessToken()
    {
        QFETCH(QString, backend);
        if (!setUpBackend(backend))
            QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
        using Hint = ResilientSecureStorage::SessionHint;
        const auto hint = [&] { return ResilientSecureStorage::sessionHint(*prefs); };
        const ResilientSecureStorage store(secure, prefs);
        QCOMPARE(hint(), Hint::Unknown);
        run(store.write(refreshKey, QStringLiteral("refresh-only")));
        QCOMPARE(hint(), Hint::Unknown);
        run(store.write(accessKey, QStringLiteral("hinted-token")));
        QCOMPARE(hint(), Hint::Session);
        run(store.remove(accessKey));
        QCOMPARE(hint(), Hint::NoSession);
        // Stale both ways: the secure store changed behind the hint's back.
        run(secure->write(accessKey, QStringLiteral("restored-token")));
        QCOMPARE(valueOf(run(store.read(accessKey))), std::optional<QString>(QStringLiteral("restored-token")));
        QCOMPARE(hint(), Hint::Session);
        run(secure->remove(accessKey));
        QCOMPARE(valueOf(run(store.read(accessKey))), std::optional<QString>());
        QCOMPARE(hint(), Hint::NoSession);
        QVERIFY(fileHoldsNone({"hinted-token", "restored-token", "refresh-only"}));
    }

    // A store that cannot be reached says nothing about what it holds: the hint stays.
    void unreachableStoreKeepsTheHint()
    {
        prefs = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs-hint-unreachable.ini")));
        prefs->setBool(ResilientSecureStorage::sessionHintKey, true);
        auto memory = std::make_shared<InMemorySecureStore>();
        memory->setAvailable(false);
        const ResilientSecureStorage store(memory, prefs);
        QCOMPARE(valueOf(run(store.read(accessKey))), std::optional<QString>());
        QCOMPARE(ResilientSecureStorage::sessionHint(*prefs), ResilientSecureStorage::SessionHint::Session);
    }

    // Start-up trusts a "none stored" hint for its first page: the hint must never say so while
    // a token may be in the store, whether the process ends in the middle of a write or the store
    // refuses a write or a delete.
    void hintNeverDeniesATokenThatMayBeStored_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("hintBefore");
        QTest::newRow("write under way") << "write in flight" << false;
        QTest::newRow("write refused") << "write" << false;
        QTest::newRow("delete refused") << "delete" << true;
    }
    void hintNeverDeniesATokenThatMayBeStored()
    {
        QFETCH(QString, operation);
        QFETCH(bool, hintBefore);
        prefs = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs-hint-%1.ini").arg(QTest::currentDataTag())));
        prefs->setBool(ResilientSecureStorage::sessionHintKey, hintBefore);
        const auto hint = [&] { return ResilientSecureStorage::sessionHint(*prefs); };
        if (operation == QLatin1String("write in flight")) {
            auto waiting = std::make_shared<WaitingSecureStore>();
            const ResilientSecureStorage store(waiting, prefs);
            QCoro::Task<void> write = store.write(accessKey, QStringLiteral("on-its-way"));
            QVERIFY(waiting->inner.entries().isEmpty());
            QCOMPARE(hint(), ResilientSecureStorage::SessionHint::Session);
            // On disk already, not only in the preferences' unsaved batch.
            QFile file(prefs->filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains(ResilientSecureStorage::sessionHintKey.toUtf8() + "=true"));
            run(std::move(write));
            QCOMPARE(hint(), ResilientSecureStorage::SessionHint::Session);
            return;
        }
        auto refusing = std::make_shared<InMemorySecureStore>();
        refusing->setAvailable(false);
        const ResilientSecureStorage store(refusing, prefs);
        if (operation == QLatin1String("write"))
            QVERIFY_THROWS_EXCEPTION(SecureStorageError, run(store.write(accessKey, QStringLiteral("refused"))));
        else
            run(store.remove(accessKey));
        QCOMPARE(hint(), ResilientSecureStorage::SessionHint::Session);
    }

    // Operations asked for back to back run in that order on the keychain's thread: a delete
    // that follows a write is never overtaken by it.
    void keychainKeepsTheOrderOfOperations()
    {
        if (!setUpBackend(QStringLiteral("keychain")))
            QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
        QCoro::Task<void> write = secure->write(accessKey, QStringLiteral("first"));
        QCoro::Task<void> replace = secure->write(accessKey, QStringLiteral("second"));
        QCoro::Task<void> remove = secure->remove(refreshKey);
        QCoro::Task<void> writeRefresh = secure->write(refreshKey, QStringLiteral("kept"));
        run(std::move(writeRefresh));
        run(std::move(remove));
        run(std::move(replace));
        run(std::move(write));
        QCOMPARE(run(secure->read(accessKey)), std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(run(secure->read(refreshKey)), std::optional<QString>(QStringLiteral("kept")));
    }

    // A token keeps the user it was issued to; one of an older version (a bare value in the
    // store, or an old plain entry) has no owner. The observer and the hint see the token alone.
    void tokensKeepTheirUser_data() { addBackends(); }
    void tokensKeepTheirUser()
    {
        QFETCH(QString, backend);
        if (!setUpBackend(backend))
            QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
        const ResilientSecureStorage store(secure, prefs);
        QHash<QString, QString> seen;
        ResilientSecureStorage::setValueObserver([&](const QString& key, const QString& value) { seen[key] = value; });
        run(store.write(accessKey, QStringLiteral("owned-token"), QStringLiteral("user-1")));
        QCOMPARE(run(store.read(accessKey)), std::optional<StoredToken>(StoredToken{QStringLiteral("owned-token"), QStringLiteral("user-1")}));
        QCOMPARE(seen.value(accessKey), QStringLiteral("owned-token"));
        run(secure->write(refreshKey, QStringLiteral("bare-token")));
        QCOMPARE(run(store.read(refreshKey)), std::optional<StoredToken>(StoredToken{QStringLiteral("bare-token"), QString()}));
        ResilientSecureStorage::setValueObserver({});
        QVERIFY(fileHoldsNone({"owned-token", "bare-token"}));
    }

    // Each profile (data directory) groups its own entries; the default store is this process's.
    void profilesHaveTheirOwnGroup()
    {
        const QString first = KeychainSecureStore::profileService(dir.filePath(QStringLiteral("first")));
        QVERIFY(first != KeychainSecureStore::profileService(dir.filePath(QStringLiteral("second"))));
        QCOMPARE(KeychainSecureStore::profileService(dir.filePath(QStringLiteral("first/"))), first);
        QCOMPARE(KeychainSecureStore::profileService(),
                 KeychainSecureStore::profileService(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        if (!setUpBackend(QStringLiteral("keychain")))
            QSKIP("no Secret Service on this machine (scripts/test starts one where it can)");
        KeychainSecureStore mine(first);
        KeychainSecureStore other(KeychainSecureStore::profileService(dir.filePath(QStringLiteral("second"))));
        run(mine.write(accessKey, QStringLiteral("first-profile-token")));
        QCOMPARE(run(other.read(accessKey)), std::optional<QString>());
        QCOMPARE(run(mine.read(accessKey)), std::optional<QString>(QStringLiteral("first-profile-token")));
        run(mine.remove(accessKey));
    }

    void observerSeesValues()
    {
        QHash<QString, QString> seen;
        ResilientSecureStorage::setValueObserver([&](const QString& key, const QString& value) { seen[key] = value; });
        prefs = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs-observer.ini")));
        const ResilientSecureStorage store(std::make_shared<InMemorySecureStore>(), prefs);
        run(store.write(accessKey, QStringLiteral("observed-token")));
        QCOMPARE(seen.value(accessKey), QStringLiteral("observed-token"));
        run(store.remove(accessKey));
        QCOMPARE(seen.value(accessKey), QString());
        ResilientSecureStorage::setValueObserver({});
    }
};

QTEST_GUILESS_MAIN(TokenStoreTest)
#include "TokenStoreTest.moc"
