// The one fetch path for images and files, against the local service: answers, the image cache,
// redirects, refused addresses, the size cap, and delivery to a context that may be gone.

#include "ApiTestSupport.h"

#include "core/api/MediaFetch.h"

#include <QTest>

using namespace ch;
using namespace ch::test;
using devservice::Fault;
using devservice::Reply;

class MediaFetchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;

    QUrl url(const QString& path) const { return DevServiceFixture::url(service->globalUrl(), path); }

    void answer(const QString& path, Reply reply, int count = 1)
    {
        Fault fault{"GET", path, {}, count, 0, false, std::move(reply)};
        service->control().injectFault(fault);
    }

    MediaFetch::Result fetchThen(const QUrl& address, AnswerKind kind, MediaFetch::Options options = {})
    {
        std::optional<MediaFetch::Result> out;
        QObject context;
        MediaFetch::fetchThen(address, kind, &context, [&](const MediaFetch::Result& r) { out = r; }, options);
        if (!QTest::qWaitFor([&] { return out.has_value(); }, 10000))
            return MediaFetch::Result{{}, QStringLiteral("no answer"), 0, std::nullopt};
        return *out;
    }

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        addTestRoutes(service->router());
    }
    void init()
    {
        service->control().clearFaults();
        service->control().clearJournal();
    }

    // An image comes once from the network; the second ask is answered from the cache.
    void imagesAreCached()
    {
        const QString path = QStringLiteral("/api/v1/test/echo/picture");
        answer(path, Reply::bytes("png-bytes", "image/png"));
        const MediaFetch::Result first = fetchThen(url(path), AnswerKind::Image);
        QVERIFY2(first.ok(), qPrintable(first.failure));
        QCOMPARE(first.bytes, QByteArray("png-bytes"));
        QCOMPARE(first.status, 200);
        const MediaFetch::Result second = fetchThen(url(path), AnswerKind::Image);
        QCOMPARE(second.bytes, QByteArray("png-bytes"));
        QCOMPARE(countRequests(*service, path, "GET"), 1);
    }

    // Redirects are followed one checked step at a time, to at most five.
    void redirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("one") << 1 << true;
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << false;
    }
    void redirects()
    {
        QFETCH(int, hops);
        QFETCH(bool, arrives);
        const QString target = QStringLiteral("/api/v1/test/echo/file");
        answer(target, Reply::bytes("file-bytes", "application/octet-stream"));
        for (int i = 0; i < hops; ++i) {
            const QString next = i == 0 ? target : QStringLiteral("/api/v1/test/echo/hop%1").arg(i - 1);
            answer(QStringLiteral("/api/v1/test/echo/hop%1").arg(i), Reply::bytes({}, {}, 302).withHeader("Location", next.toUtf8()));
        }
        const MediaFetch::Result result = fetchThen(url(QStringLiteral("/api/v1/test/echo/hop%1").arg(hops - 1)), AnswerKind::File);
        QCOMPARE(result.ok(), arrives);
        if (arrives)
            QCOMPARE(result.bytes, QByteArray("file-bytes"));
        else
            QVERIFY2(result.failure.contains(QStringLiteral("redirects")), qPrintable(result.failure));
    }

    // Only http and https: nothing else is asked for, nor reached through a redirect.
    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("data") << "data:image/png;base64,AAAA";
        QTest::newRow("no host") << "http:///x";
        QTest::newRow("redirect to a file") << "redirect";
    }
    void refusedAddresses()
    {
        QFETCH(QString, address);
        QUrl target(address);
        if (address == QLatin1String("redirect")) {
            const QString path = QStringLiteral("/api/v1/test/echo/to-file");
            answer(path, Reply::bytes({}, {}, 302).withHeader("Location", "file:///etc/passwd"));
            target = url(path);
        }
        QVERIFY(!MediaFetch::isFetchableUrl(QUrl(address)) || address == QLatin1String("redirect"));
        const MediaFetch::Result result = fetchThen(target, AnswerKind::Image);
        QVERIFY(!result.ok());
        QVERIFY(result.bytes.isEmpty());
    }

    // A caller's own cap, below the kind's: the transfer stops there with the size error, and
    // the failure text keeps the signed query out.
    void capAndFailureText()
    {
        const QString path = QStringLiteral("/api/v1/test/echo/huge");
        Fault fault{"GET", path, {}, 1, 0, false, std::nullopt};
        fault.streamChunkBytes = 64 * 1024;
        service->control().injectFault(fault);
        MediaFetch::Options options;
        options.maxBytes = 256 * 1024;
        QUrl address = url(path);
        address.setQuery(QStringLiteral("sig=secret-signature"));
        const MediaFetch::Result result = fetchThen(address, AnswerKind::File, options);
        QCOMPARE(result.kind, std::optional<FailureKind>(FailureKind::AnswerTooLarge));
        QVERIFY(!result.failure.contains(QStringLiteral("secret-signature")));
    }

    // A streamed file reaches its consumer part by part and is not kept; past the cap the
    // transfer stops with the size error.
    void streamedFiles_data()
    {
        QTest::addColumn<bool>("endless");
        QTest::newRow("whole") << false;
        QTest::newRow("past the cap") << true;
    }
    void streamedFiles()
    {
        QFETCH(bool, endless);
        const QString path = QStringLiteral("/api/v1/test/echo/stream");
        const QByteArray body(300 * 1024, 'p');
        Fault fault{"GET", path, {}, 1, 0, false, std::nullopt};
        if (endless)
            fault.streamChunkBytes = 64 * 1024;
        else
            fault.reply = Reply::bytes(body, "application/octet-stream");
        service->control().injectFault(fault);
        QByteArray parts;
        MediaFetch::Options options;
        options.maxBytes = 512 * 1024;
        options.onPart = [&](const QByteArray& part) { parts += part; };
        const MediaFetch::Result result = fetchThen(url(path), AnswerKind::File, options);
        QVERIFY(result.bytes.isEmpty());
        if (endless) {
            QCOMPARE(result.kind, std::optional<FailureKind>(FailureKind::AnswerTooLarge));
            QVERIFY(!parts.isEmpty());
            QVERIFY(parts.size() <= *options.maxBytes);
        } else {
            QVERIFY2(result.ok(), qPrintable(result.failure));
            QCOMPARE(parts, body);
        }
    }

    // A caller may refuse redirects (the updater), and keep images out of the cache when it has
    // its own (the avatars).
    void redirectsRefusedAndImagesNotKept()
    {
        const QString hop = QStringLiteral("/api/v1/test/echo/moved");
        answer(hop, Reply::bytes({}, {}, 302).withHeader("Location", "/api/v1/test/echo/file"));
        MediaFetch::Options noRedirects;
        noRedirects.followRedirects = false;
        const MediaFetch::Result moved = fetchThen(url(hop), AnswerKind::File, noRedirects);
        QVERIFY(!moved.ok());
        QCOMPARE(moved.status, 302);
        QCOMPARE(countRequests(*service, QStringLiteral("/api/v1/test/echo/file"), "GET"), 0);

        const QString path = QStringLiteral("/api/v1/test/echo/avatar");
        answer(path, Reply::bytes("png-bytes", "image/png"), 2);
        MediaFetch::Options uncached;
        uncached.cache = false;
        QCOMPARE(fetchThen(url(path), AnswerKind::Image, uncached).bytes, QByteArray("png-bytes"));
        QCOMPARE(fetchThen(url(path), AnswerKind::Image, uncached).bytes, QByteArray("png-bytes"));
        QCOMPARE(countRequests(*service, path, "GET"), 2);
    }

    // A context that goes before the answer hears nothing.
    void goneContextHearsNothing()
    {
        const QString path = QStringLiteral("/api/v1/test/echo/slow");
        Fault fault{"GET", path, {}, 1, 200, false, Reply::bytes("late", "image/png")};
        service->control().injectFault(fault);
        bool called = false;
        auto context = std::make_unique<QObject>();
        MediaFetch::fetchThen(url(path), AnswerKind::Image, context.get(), [&](const MediaFetch::Result&) { called = true; });
        context.reset();
        QTest::qWait(600);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(MediaFetchTest)
#include "MediaFetchTest.moc"
