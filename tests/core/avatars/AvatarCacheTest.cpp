/*
 * Follows avatars from a request down to what the service's journal and the disk show afterwards.
 * A download test publishes bytes, makes a container with client(), fetches through load(), and
 * then counts requests with downloadsOf() or looks at the files. The service and the directory are
 * shared by the whole run, while the memory tier belongs to one container. The download tests
 * therefore use user ids of their own, and init() empties the journal so that counts start at
 * zero.
 */
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "core/avatars/AvatarKeys.h"
#include "core/avatars/AvatarProviders.h"
#include "devservice/world/MessageData.h"
#include "support/DevServiceFixture.h"
#include "support/SignedInApi.h"
#include "support/TaskRunner.h"

using namespace ch;
using namespace ch::test;

namespace {

// A solid 8 by 8 image encoded in memory, so the served bytes really decode as an image. Different
// colours give different bytes, which lets a comparison tell avatars apart.
QByteArray pngBytes(QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The avatar cache over real HTTP against the local service, with its disk tier in a
// directory of the test's own.
class AvatarCacheTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    QTemporaryDir dir;

    // A container whose cache lives in `dir` (a new container is a restart of the client).
    std::unique_ptr<ProviderContainer> client(qint64 budget = AvatarCache::defaultMemoryBudget)
    {
        // Worked out here and captured by value, because the factory below runs only when the
        // cache provider is first read.
        const QString path = dir.filePath(QStringLiteral("avatars"));
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWith(avatarCacheProvider, [path, budget](Ref&) { return std::make_shared<AvatarCache>(path, budget); }),
            overrideWithValue(mediaBaseUrlProvider, service->globalUrl())});
    }

    // Serves `bytes` at "/_avatars/<hash>" of the global service.
    void publish(const QString& userId, const QString& hash, const QByteArray& bytes)
    {
        // The entry is stored under user id and hash joined together, while the request path
        // carries the hash alone.
        service->world().part<devservice::MessageData>().avatars().insert(userId + hash, devservice::StoredAvatar{hash, bytes});
    }

    // Compares the path only; the journal keeps the query apart, so a request for
    // "/_avatars/a1?v=a1" counts as a download of a1.
    int downloadsOf(const QString& hash)
    {
        int n = 0;
        for (const devservice::JournalEntry& e : service->control().journal()) {
            if (e.path == QStringLiteral("/_avatars/") + hash)
                ++n;
        }
        return n;
    }

    // Asks for an avatar as a listener would and turns the event loop until the provider has
    // settled, for at most ten seconds. A timeout gives the bytes "still loading" rather than no
    // avatar, so a test that expects nothing cannot pass because the answer was late.
    AvatarBytes load(ProviderContainer& c, const QString& url, const QString& key)
    {
        const auto member = avatarBytesProvider(AvatarRequest{url, key});
        // Held until load() returns, so the provider has a listener during the whole wait.
        Subscription keep = c.listen(member, [](const auto*, const auto&) {});
        QDeadlineTimer deadline(10000);
        while (c.read(member).isLoading() && !deadline.hasExpired())
            QTest::qWait(5);
        // Callers look at the directory right after this, so disk work still under way has to
        // finish first.
        c.read(avatarCacheProvider)->waitForDisk();
        if (c.read(member).isLoading())
            return AvatarBytes(QByteArray("still loading"));
        return c.read(member).value();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        service = std::make_unique<DevServiceFixture>();
    }

    // Runs before each data row too, so a row counts only its own requests.
    void init() { service->control().clearJournal(); }

    // Both columns are filled while the table is built, so the calls under test happen here and
    // the test function only compares.
    void keysUrlsAndVersions_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        QTest::newRow("user key") << userAvatarKey("u1", "a") << "u1_a";
        QTest::newRow("icon key") << serverIconKey("s1", "x") << "srv_s1_x";
        QTest::newRow("member key") << memberAvatarKey("s1", "u1", "h") << "srvmember_s1_u1_h";
        // A key splits at its last underscore: "srv_s1_x" gives the id "srv_s1" and the version
        // "x". Ids may therefore hold underscores themselves.
        QTest::newRow("id of a key") << avatarKeyId("srv_s1_x") << "srv_s1";
        QTest::newRow("version of a key") << avatarKeyVersion("srv_s1_x") << "x";
        // With no underscore to split at, the whole key serves as both id and version.
        QTest::newRow("key without _") << avatarKeyId("plain") + "|" + avatarKeyVersion("plain") << "plain|plain";
        QTest::newRow("url without query") << withAvatarVersion("https://h/a.png", "h1") << "https://h/a.png?v=h1";
        QTest::newRow("url with query") << withAvatarVersion("https://h/a.png?size=thumb", "h1") << "https://h/a.png?size=thumb&v=h1";
        // The slash that ends the base and the one that starts the path become one.
        QTest::newRow("relative url") << resolveMediaUrl("/_avatars/x", "http://127.0.0.1:5/") << "http://127.0.0.1:5/_avatars/x";
        // An address that may not be fetched comes back as an empty string, not as an error.
        QTest::newRow("ftp is not fetched") << resolveMediaUrl("ftp://h/a.png", "http://g") << "";
        QTest::newRow("file is not fetched") << resolveMediaUrl("file:///etc/passwd", "http://g") << "";
        QTest::newRow("junk is not fetched") << resolveMediaUrl("not a url", "http://g") << "";
    }

    void keysUrlsAndVersions()
    {
        QFETCH(QString, got);
        QTEST(got, "want");
    }

    // The second load in the same container is answered without a request. The new container
    // starts with an empty memory tier, so its bytes come from the directory, and the count stays
    // at 1.
    void oneDownloadThenDiskAfterRestart()
    {
        const QByteArray bytes = pngBytes(Qt::red);
        publish("u1", "a1", bytes);
        const QString url = service->globalUrl() + "/_avatars/a1";
        {
            auto c = client();
            QCOMPARE(load(*c, url, "u1_a1"), AvatarBytes(bytes));
            QCOMPARE(load(*c, url, "u1_a1"), AvatarBytes(bytes));
            QCOMPARE(downloadsOf("a1"), 1);
            const auto journal = service->control().journal();
            // Avatar requests carry no bearer token, although they go to the service.
            QVERIFY(std::none_of(journal.begin(), journal.end(), [](const auto& e) { return e.bearer; }));
            // The version in the query comes from the key, "u1_a1" giving v=a1, because the URL
            // passed in has no query.
            QVERIFY(std::any_of(journal.begin(), journal.end(), [](const auto& e) { return e.query == u"v=a1"; }));
        }
        auto restarted = client();
        QCOMPARE(load(*restarted, url, "u1_a1"), AvatarBytes(bytes));
        QCOMPARE(downloadsOf("a1"), 1);
    }

    void concurrentAsksShareOneDownload()
    {
        publish("u2", "b1", pngBytes(Qt::green));
        auto c = client();
        const std::shared_ptr<AvatarCache> cache = c->read(avatarCacheProvider);
        const QString url = service->globalUrl() + "/_avatars/b1";
        auto first = cache->download("u2_b1", url);
        // Asked before the first download is awaited, and with another URL. The two still share
        // one request, so running downloads are matched by key and not by address.
        auto second = cache->download("u2_b1", url + "?other");
        QVERIFY(runToEnd(std::move(first)).value->has_value());
        QVERIFY(runToEnd(std::move(second)).value->has_value());
        QCOMPARE(downloadsOf("b1"), 1);
    }

    void newVersionPrunesOnlyTheSameOwner()
    {
        const QString avatars = dir.filePath("avatars");
        QDir().mkpath(avatars);
        // Split at the last underscore, these belong to the owners u3, u3_1, u30 and srv_u3.
        // Storing u3_new may remove only u3_old; a plain prefix match on "u3" or "u3_" would take
        // others with it.
        for (const QString name : {"u3_old", "u3_1_keep", "u30_keep", "srv_u3_keep"}) {
            QFile f(QDir(avatars).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pngBytes(Qt::blue));
        }
        publish("u3", "new", pngBytes(Qt::yellow));
        auto c = client();
        QVERIFY(load(*c, service->globalUrl() + "/_avatars/new", "u3_new").has_value());
        const QStringList files = QDir(avatars).entryList(QDir::Files);
        QVERIFY(files.contains("u3_new"));
        QVERIFY(!files.contains("u3_old"));
        QVERIFY(files.contains("u3_1_keep"));
        QVERIFY(files.contains("u30_keep"));
        QVERIFY(files.contains("srv_u3_keep"));
    }

    void failuresAndGarbageCacheNothing_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QByteArray>("served");
        QTest::newRow("not found") << "missing" << QByteArray();
        QTest::newRow("garbage bytes") << "garbage" << QByteArray("this is no image at all");
    }

    void failuresAndGarbageCacheNothing()
    {
        QFETCH(QString, hash);
        QFETCH(QByteArray, served);
        // Empty bytes mean that nothing is published, so the service has no avatar under that
        // hash.
        if (!served.isEmpty())
            publish("u4", hash, served);
        auto c = client();
        const QString url = service->globalUrl() + "/_avatars/" + hash;
        QCOMPARE(load(*c, url, "u4_" + hash), AvatarBytes());
        QVERIFY(!QFile::exists(dir.filePath("avatars/u4_" + hash)));
        // Drops the provider's settled result, so the second load has to go back to the cache. The
        // count of 2 shows that the cache had not kept the failure either.
        c->invalidate(avatarBytesProvider);
        QCOMPARE(load(*c, url, "u4_" + hash), AvatarBytes());
        QCOMPARE(downloadsOf(hash), 2);  // asked again, downloaded again
    }

    void keyThatIsNoFileNameStaysInMemory()
    {
        publish("u5", "x", pngBytes(Qt::cyan));
        auto c = client();
        // The load must succeed although the key holds path separators and cannot serve as a plain
        // file name.
        QVERIFY(load(*c, service->globalUrl() + "/_avatars/x", "../../escape_x").has_value());
        QVERIFY(!QFile::exists(dir.filePath("escape_x")));
        QVERIFY(QDir(dir.path()).entryList({"escape*"}, QDir::Files).isEmpty());
    }

    // First the limit, on a cache of its own: two entries of 40 bytes fit into 100, and a third
    // makes 120, so one has to go. Then invalidation by id, on a cache shared through a container.
    void memoryIsBoundedAndInvalidationIsExact()
    {
        AvatarCache cache(dir.filePath("bounded"), 100);
        cache.remember("u1_a", QByteArray(40, 'a'));
        cache.remember("u10_a", QByteArray(40, 'b'));
        // This lookup counts as a use. Without it u1_a would be the oldest entry and would be
        // dropped in place of u10_a.
        QVERIFY(cache.fromMemory("u1_a"));  // now the most recent
        cache.remember("u2_a", QByteArray(40, 'c'));
        QVERIFY(cache.memoryBytes() <= 100);
        QVERIFY(!cache.fromMemory("u10_a"));  // least recently used went first
        QVERIFY(cache.fromMemory("u1_a"));

        ProviderContainer c({overrideWith(avatarCacheProvider,
                                          [](Ref&) { return std::make_shared<AvatarCache>(QString(), 1000); })});
        const auto shared = c.read(avatarCacheProvider);
        shared->remember("u1_a", "1");
        shared->remember("u10_a", "2");
        shared->remember("srv_s1_x", "3");
        shared->remember("srv_s10_x", "4");
        shared->remember("srvmember_s1_u1_h", "5");
        // Each call must match the whole id. The neighbours u10 and s10 are there because they
        // begin with u1 and s1, and would be lost to a prefix match.
        invalidateAvatarCache(c, "u1");
        invalidateServerIconCache(c, "s1");
        invalidateMemberAvatarCache(c, "s1", "u1");
        QVERIFY(!shared->fromMemory("u1_a"));
        QVERIFY(shared->fromMemory("u10_a"));
        QVERIFY(!shared->fromMemory("srv_s1_x"));
        QVERIFY(shared->fromMemory("srv_s10_x"));
        QVERIFY(!shared->fromMemory("srvmember_s1_u1_h"));
    }

    void absentPartsGiveNothing()
    {
        auto c = client();
        // One request lacks the URL and the other the key. Both must settle with no avatar instead
        // of loading forever, and the empty journal shows that neither reached the service.
        for (const AvatarRequest& r : {AvatarRequest{std::nullopt, "u_a"}, AvatarRequest{"http://x/a", std::nullopt}}) {
            Subscription keep = c->listen(avatarBytesProvider(r), [](const auto*, const auto&) {});
            QTRY_VERIFY(!c->read(avatarBytesProvider(r)).isLoading());
            QCOMPARE(c->read(avatarBytesProvider(r)).value(), AvatarBytes());
        }
        QCOMPARE(service->control().journal().size(), 0);
    }
};

QTEST_GUILESS_MAIN(AvatarCacheTest)
#include "AvatarCacheTest.moc"
