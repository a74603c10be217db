// The clip cache with a fake fetcher: a clip is kept only when its bytes match their hash, under
// "<hash>.wav", with nothing else left in the directory; the pre-cache's count and size limits;
// and the ignore list, kept per user across restarts.

#include "core/auth/AuthNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "features/soundboard/SoundboardCache.h"
#include "features/soundboard/SoundboardIgnoreNotifier.h"
#include "support/LogCapture.h"
#include "support/TaskRunner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Gives 64 lower-case hex digits, the form in which the cache names its files.
QString sha(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Serves fixed bytes per address; an address it does not know fails like a 404.
struct FakeFetcher {
    QHash<QString, QByteArray> bodies;
    QStringList fetched;

    // The function keeps a pointer to this object, so the fetcher has to stay where it is for as
    // long as a cache uses it.
    SoundboardCache::Fetcher fn()
    {
        return [this](QUrl url) -> QCoro::Task<QByteArray> {
            // Noted before the lookup, so failed downloads count as fetches too.
            fetched << url.toString();
            if (!bodies.contains(url.toString()))
                throw std::runtime_error("404 Not Found");
            co_return bodies.value(url.toString());
        };
    }
};

} // namespace

class SoundboardCacheTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Declared before the cache, which calls into it, and therefore destroyed after it.
    FakeFetcher fetcher;
    std::unique_ptr<SoundboardCache> cache;

    QString cacheDir() const { return dir->filePath("soundboard_cache"); }
    // Hidden files are listed as well, so a temporary file left behind under a dotted name would
    // show up. A directory that does not exist gives an empty list.
    QStringList files() const { return QDir(cacheDir()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init()
    {
        // QtTest calls init() before each row of a table, so each row gets an empty directory. The
        // fetcher is assigned to and not made anew, which clears it but keeps its place in memory.
        dir = std::make_unique<QTemporaryDir>();
        fetcher = FakeFetcher();
        cache = std::make_unique<SoundboardCache>(cacheDir(), fetcher.fn());
    }

    void keepsOnlyClipsWhoseHashMatches_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("failure");  // empty: stored
        const QString good = sha("clip");
        QTest::newRow("matching") << good << "https://clips.test/c?sig=secret" << "";
        // Accepted in either case, but the file is expected under the lower-case name, so one clip
        // cannot be stored twice.
        QTest::newRow("upper-case hash") << good.toUpper() << "https://clips.test/c?sig=secret" << "";
        // The expected message names the address without its query, so the signature in it does
        // not reach the error text.
        QTest::newRow("mismatch") << sha("other") << "https://clips.test/c?sig=secret"
                                  << "Soundboard cache: hash mismatch for https://clips.test/c\n  expected: "
                                         + sha("other") + "\n  got:      " + good;
        // The address would deliver the clip, so it is the hash itself that is turned down: used
        // as a file name, it would lead two directories up.
        QTest::newRow("hash that escapes the directory") << "../../x" << "https://clips.test/c?sig=secret"
                                                         << "Soundboard cache: not a SHA-256 content hash";
        QTest::newRow("file address") << good << "file:///etc/passwd"
                                      << "Soundboard cache: not an http or https address";
        // The text is that of the fetcher's own exception, which putPath() passes on unchanged.
        QTest::newRow("download fails") << good << "https://clips.test/missing" << "404 Not Found";
    }
    void keepsOnlyClipsWhoseHashMatches()
    {
        QFETCH(QString, hash);
        QFETCH(QString, url);
        QFETCH(QString, failure);
        fetcher.bodies.insert("https://clips.test/c?sig=secret", "clip");
        const auto outcome = runToEnd(cache->putPath(hash, url));
        if (failure.isEmpty()) {
            QVERIFY(outcome.ok());
            QCOMPARE(*outcome.value, cacheDir() + "/" + sha("clip") + ".wav");
            QFile file(*outcome.value);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("clip"));
            // Exactly one file may be there, so a temporary file left beside the clip fails the
            // test.
            QCOMPARE(files(), QStringList{sha("clip") + ".wav"});
            // A second put is a hit: nothing is fetched again.
            fetcher.fetched.clear();
            QVERIFY(runToEnd(cache->putPath(hash, url)).ok());
            QVERIFY(fetcher.fetched.isEmpty());
            QVERIFY(cache->get(hash).has_value());
        } else {
            QVERIFY(!outcome.ok());
            try {
                // The outcome carries the exception as a pointer; rethrowing it is the way to get
                // at its message.
                std::rethrow_exception(outcome.error);
            } catch (const std::exception& e) {
                QCOMPARE(QString::fromUtf8(e.what()), failure);
            }
            // A failed put must leave neither a partial file nor an entry that get() would find.
            QVERIFY(files().isEmpty());
            QVERIFY(!cache->get(hash));
        }
    }

    void aFileThatCannotBeWrittenLeavesNothing()
    {
        // The cache directory's place is taken by a file, as on a broken or full disk.
        QFile blocker(cacheDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        fetcher.bodies.insert("https://clips.test/c", "clip");
        const auto outcome = runToEnd(cache->putPath(sha("clip"), "https://clips.test/c"));
        QVERIFY(!outcome.ok());
        // The blocking file itself is the only entry allowed, so nothing may have been written
        // next to it either.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"soundboard_cache"});
    }

    void precacheStopsAtItsLimits_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");  // one clip each, most played first
        QTest::addColumn<int>("alreadyCached");    // the first n clips
        QTest::addColumn<int>("failing");          // the first n (after the cached ones) fail
        QTest::addColumn<int>("counted");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<QString>("logged");
        // 30 clips of 100 KiB are 3,072,000 bytes, and divided by 1,048,576 that gives the 2.9 MB
        // in the log. The other ten clips are not fetched.
        QTest::newRow("40 small clips: the 30 most played")
            << QList<qint64>(40, 100 * 1024) << 0 << 0 << 30 << 30
            << "Soundboard pre-cache complete: 30 sounds, 2.9 MB downloaded.";
        // The total is looked at between clips: after the first 20 MiB another clip may start,
        // after the second none may, not even one of 1 KiB.
        QTest::newRow("two 20 MiB clips pass the size limit, then it stops")
            << QList<qint64>{20 << 20, 20 << 20, 1024, 1024} << 0 << 0 << 2 << 2
            << "Soundboard pre-cache complete: 2 sounds, 40.0 MB downloaded.";
        // Cached clips use up the count limit of 30 although they add nothing to the download
        // size.
        QTest::newRow("all cached: counted, nothing downloaded")
            << QList<qint64>(35, 1024) << 35 << 0 << 30 << 0
            << "Soundboard pre-cache complete: 30 sounds, 0.0 MB downloaded.";
        // The five failures come first and do not use up the limit: 5 failed and 30 good downloads
        // make 35 fetches. The 30 KiB received round to 0.0 MB.
        QTest::newRow("failed downloads are skipped without counting")
            << QList<qint64>(35, 1024) << 0 << 5 << 30 << 35
            << "Soundboard pre-cache complete: 30 sounds, 0.0 MB downloaded.";
    }
    void precacheStopsAtItsLimits()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(int, alreadyCached);
        QFETCH(int, failing);
        QFETCH(int, counted);
        QFETCH(int, fetches);
        QFETCH(QString, logged);
        QList<SoundboardCache::PrecacheItem> items;
        for (int i = 0; i < sizes.size(); ++i) {
            QByteArray bytes(sizes[i], 'x');
            // The index in front makes the bytes of each clip differ; clips of equal size would
            // otherwise have the same hash and share one file.
            bytes.prepend(QByteArray::number(i) + ':');
            const QString url = QStringLiteral("https://clips.test/%1").arg(i);
            // Clips between the cached and the good ones get no body, so their download fails.
            // With 0 cached and 5 failing, clips 0 to 4 have none.
            if (i >= alreadyCached + failing || i < alreadyCached)
                fetcher.bodies.insert(url, bytes);
            // Clip 0 has the highest play count but ends up last in the list, so precache() has to
            // sort by plays to reach it first.
            items.prepend({sha(bytes), 1000 - i, url});  // out of order on purpose
        }
        // Because of the prepending, clip i sits at size - 1 - i; of 35 items, clip 0 is at index
        // 34.
        for (int i = 0; i < alreadyCached; ++i)
            QVERIFY(runToEnd(cache->putPath(items[items.size() - 1 - i].contentHash,
                                            items[items.size() - 1 - i].url)).ok());
        // Forgets the downloads made while filling the cache, so that only those of precache() are
        // counted.
        fetcher.fetched.clear();
        LogCapture log("Soundboard pre-cache");
        const auto outcome = runToEnd(cache->precache(items));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->counted, counted);
        QCOMPARE(fetcher.fetched.size(), fetches);
        // The first fetch must be for the most played clip that is not cached yet, which shows
        // that the list was sorted.
        if (fetches > 0)
            QCOMPARE(fetcher.fetched.first(), QStringLiteral("https://clips.test/%1").arg(alreadyCached));
        QCOMPARE(log.lines.last(), logged);
        QCOMPARE(log.lines.filter("failed to download").size(), failing);
    }

    void ignoreListIsKeptPerUserAcrossRestarts()
    {
        const QString prefs = dir->filePath("prefs.ini");
        // Each call opens a new store on the same file, so two containers share nothing but what
        // was written to it. A null user stands for nobody being signed in.
        const auto container = [&](std::optional<QString> user) {
            return std::make_unique<ProviderContainer>(std::vector<Override>{
                overrideWithValue(preferenceStoreProvider, std::make_shared<PreferenceStore>(prefs)),
                overrideWithValue(currentUserIdProvider, user)});
        };
        {
            // The container ends with its block, so the next one can know the list only from the
            // file.
            auto c = container(QStringLiteral("alice"));
            drainMicrotasks();
            auto& ignore = c->read(soundboardIgnoredUsersProvider.notifier());
            // Bob goes in, carol follows, bob comes out and goes in again: the order is that of
            // the last adding, which gives carol, bob.
            ignore.toggle("bob");
            ignore.toggle("carol");
            ignore.toggle("bob");
            ignore.toggle("bob");  // back in, now at the end
            QCOMPARE(c->read(soundboardIgnoredUsersProvider), (QStringList{"carol", "bob"}));
        }
        {
            auto c = container(QStringLiteral("alice"));  // a restart
            QVERIFY(c->read(soundboardIgnoredUsersProvider).isEmpty());  // until the microtask read it
            drainMicrotasks();
            QCOMPARE(c->read(soundboardIgnoredUsersProvider), (QStringList{"carol", "bob"}));
        }
        {
            // Another user on the same file sees nothing of the first list, and his own entry must
            // not change it.
            auto c = container(QStringLiteral("dave"));
            drainMicrotasks();
            QVERIFY(c->read(soundboardIgnoredUsersProvider).isEmpty());
            c->read(soundboardIgnoredUsersProvider.notifier()).toggle("erin");
        }
        {
            auto c = container(std::nullopt);
            drainMicrotasks();
            QVERIFY(c->read(soundboardIgnoredUsersProvider).isEmpty());
        }
        PreferenceStore store(prefs);
        // Read straight from the store, as the key format is part of what must survive a restart:
        // the user id, a colon and the name of the setting.
        QCOMPARE(store.getStringList("alice:soundboard_ignored_users"), std::optional<QStringList>(QStringList{"carol", "bob"}));
        QCOMPARE(store.getStringList("dave:soundboard_ignored_users"), std::optional<QStringList>(QStringList{"erin"}));
        // The name without a user in front must not exist, since such a list would belong to
        // nobody in particular.
        QVERIFY(!store.getStringList("soundboard_ignored_users"));
    }
};

// Needs no display, only a core application.
QTEST_GUILESS_MAIN(SoundboardCacheTest)
#include "SoundboardCacheTest.moc"
