// The upload pipeline of pending attachments against the local service: the count and size
// rules, the three upload steps with progress, the scan wait in virtual time, failures with
// their texts and a retry, and entries taken back while they upload.
#include "features/common/AttachmentUploadPipeline.h"

#include "support/DevServiceFixture.h"
#include "support/SignedInApi.h"
#include "support/TaskRunner.h"

#include "core/state/Clock.h"
#include "devservice/Control.h"
#include "devservice/world/DmData.h"
#include "devservice/world/MessageData.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ch;
using namespace ch::test;

class AttachmentUploadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> fixture;
    std::unique_ptr<SignedInApi> signedIn;
    QTemporaryDir dir;
    QString channelId;
    int files = 0;

    QString file(qint64 size, const QString& suffix = QStringLiteral(".png"))
    {
        const QString path = dir.filePath(QStringLiteral("f%1%2").arg(++files).arg(suffix));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(int(std::min<qint64>(size, 1 << 20)), 'x'));
        f.resize(size);
        return path;
    }

    std::unique_ptr<AttachmentUploadPipeline> pipeline(std::optional<qint64> limit = std::nullopt, bool isDm = false)
    {
        std::shared_ptr<AttachmentApi> api(signedIn->api->attachments());
        return std::make_unique<AttachmentUploadPipeline>(api, isDm, isDm ? dmChannelId : channelId, limit);
    }
    QString dmChannelId;

    static PendingStatus statusOf(const AttachmentUploadPipeline& p, int i) { return p.items().at(i).status(); }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<DevServiceFixture>();
        signedIn = std::make_unique<SignedInApi>(*fixture);
        const devservice::CommunityServer& commons = fixture->world().servers().front();
        channelId = commons.channels.front().channelId;
        signedIn->select(fixture->service().csUrl(commons.serverId));
        const QString rookId = fixture->world().userByHandle(QStringLiteral("chough"))->userId;
        dmChannelId = fixture->world().part<devservice::DmData>().oneToOne(signedIn->user->userId, rookId)->dmChannelId;
    }

    void cleanup() { fixture->control().clearFaults(); }

    void roomForTenEntries_data()
    {
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("room for two of five") << 8 << 5 << 10 << "Only 2 more attachments can be added (max 10)";
        QTest::newRow("room for one of two") << 9 << 2 << 10 << "Only 1 more attachment can be added (max 10)";
        QTest::newRow("full") << 10 << 1 << 10 << "Maximum 10 attachments per message";
        QTest::newRow("enough room") << 2 << 3 << 5 << "";
    }

    void roomForTenEntries()
    {
        QFETCH(int, present);
        QFETCH(int, picked);
        QFETCH(int, after);
        QFETCH(QString, message);
        // Files over the limit are rejected without an upload, and still count.
        auto p = pipeline(4);
        QStringList errors;
        connect(p.get(), &AttachmentUploadPipeline::listNotice, this, [&](const QString& text) { errors.append(text); });
        QStringList first;
        for (int i = 0; i < present; ++i)
            first.append(file(8));
        QVERIFY(runToEnd(p->addFiles(first)).ok());
        QStringList more;
        for (int i = 0; i < picked; ++i)
            more.append(file(8));
        QVERIFY(runToEnd(p->addFiles(more)).ok());
        QCOMPARE(p->items().size(), after);
        QCOMPARE(errors.join(QLatin1Char('|')), message);
        QCOMPARE(p->hasRoom(), after < AttachmentUploadPipeline::maxEntries);
    }

    void sizeLimitAndTypes()
    {
        auto p = pipeline(std::nullopt, true);
        QCOMPARE(p->effectiveLimit(), AttachmentUploadPipeline::dmDefaultLimit);
        QCOMPARE(pipeline()->effectiveLimit(), AttachmentUploadPipeline::channelDefaultLimit);
        auto small = pipeline(26'214'400);
        QVERIFY(runToEnd(small->addFiles({file(26'214'401, QStringLiteral(".JPG"))})).ok());
        const PendingAttachment& big = small->items().first();
        QCOMPARE(big.status(), PendingStatus::rejected);
        QCOMPARE(big.errorMessage(), std::optional<QString>(QStringLiteral("File too large (25.0 MB — max 25 MB)")));
        QCOMPARE(big.contentType(), QStringLiteral("image/jpeg"));
        QVERIFY(!big.filename().contains(QLatin1Char('/')));  // never the folders of the path
        QCOMPARE(AttachmentUploadPipeline::mimeFromName(QStringLiteral("a.tar.gz")), QStringLiteral("application/octet-stream"));
        QCOMPARE(AttachmentUploadPipeline::mimeFromName(QStringLiteral("README")), QStringLiteral("application/octet-stream"));
        QCOMPARE(AttachmentUploadPipeline::mimeFromName(QStringLiteral("end.")), QStringLiteral("application/octet-stream"));
        QCOMPARE(AttachmentUploadPipeline::mimeFromName(QStringLiteral("C:\\x\\voice.M4A")), QStringLiteral("audio/mp4"));
    }

    void uploadsWithProgressAndWaitsForTheScan()
    {
        FakeClock clock;
        auto p = pipeline();
        QList<double> progress;
        connect(p.get(), &AttachmentUploadPipeline::itemsChanged, this, [&] {
            const QList<PendingAttachment>& items = p->items();
            if (!items.isEmpty() && (progress.isEmpty() || progress.last() != items.first().uploadProgress()))
                progress.append(items.first().uploadProgress());
        });
        const QString path = file(300'000);
        QVERIFY(runToEnd(p->addFiles({path})).ok());
        QCOMPARE(statusOf(*p, 0), PendingStatus::uploading);
        // The file is streamed, never held: an image's preview is drawn from the file itself.
        QVERIFY(!p->items().first().localBytes());
        QCOMPARE(p->imagePath(p->items().first().localId()), std::optional<QString>(path));
        QVERIFY(QTest::qWaitFor([&] { return statusOf(*p, 0) == PendingStatus::scanning; }, 10000));
        QCOMPARE(p->items().first().uploadProgress(), 1.0);
        QVERIFY(progress.size() >= 2);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        // Scanning entries go with the message already.
        QCOMPARE(p->attachmentIdsForSend(), QStringList{*p->items().first().attachmentId()});
        QTest::qWait(200);  // the confirmation
        clock.advance(AttachmentUploadPipeline::scanInterval);
        QVERIFY(QTest::qWaitFor([&] { return statusOf(*p, 0) == PendingStatus::available; }, 10000));
        QCOMPARE(p->attachmentIdsForSend().size(), 1);
    }

    void failuresGiveTheirTextAndARetryWorks_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");  // 0: the connection is dropped
        QTest::addColumn<QString>("text");
        QTest::newRow("slot refused for size") << QByteArray("POST") << "/api/v1/channels/*/attachments/init" << 413 << "File too large for this server";
        QTest::newRow("slot rate limited") << QByteArray("POST") << "/api/v1/channels/*/attachments/init" << 429 << "Too many uploads — try again shortly";
        QTest::newRow("storage unavailable") << QByteArray("PUT") << "/_storage/*" << 503 << "Server unavailable — try again later";
        QTest::newRow("cut off half-way") << QByteArray("PUT") << "/_storage/*" << 0 << "Connection failed — check your network";
        QTest::newRow("odd status") << QByteArray("POST") << "/api/v1/attachments/*/confirm" << 418 << "Server error (418)";
    }

    void failuresGiveTheirTextAndARetryWorks()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, text);
        // A dropped PUT is sent again once by the network layer, so every one is dropped here.
        devservice::Fault fault{method, path, {}, status == 0 ? -1 : 1, 0, status == 0, std::nullopt};
        if (status)
            fault.reply = devservice::Reply::error(status, QStringLiteral("no"), QStringLiteral("no"));
        fixture->control().injectFault(fault);
        auto p = pipeline();
        QVERIFY(runToEnd(p->addFiles({file(1000, QStringLiteral(".pdf"))})).ok());
        QVERIFY(QTest::qWaitFor([&] { return statusOf(*p, 0) == PendingStatus::rejected; }, 10000));
        QCOMPARE(p->items().first().errorMessage(), std::optional<QString>(text));
        QVERIFY(p->attachmentIdsForSend().isEmpty());

        fixture->control().clearFaults();
        p->retry(p->items().first().localId());
        QVERIFY(QTest::qWaitFor([&] { return statusOf(*p, 0) == PendingStatus::scanning; }, 10000));
        QVERIFY(!p->items().first().errorMessage());
        // The confirmation is still on its way; it must not meet the next row's fault.
        const QString confirmPath = QStringLiteral("/api/v1/attachments/%1/confirm").arg(*p->items().first().attachmentId());
        QVERIFY(QTest::qWaitFor([&] {
            for (const devservice::JournalEntry& e : fixture->control().journal())
                if (e.path == confirmPath)
                    return true;
            return false;
        }, 10000));
        QTest::qWait(50);
    }

    void scanRefusalRejects()
    {
        FakeClock clock;
        fixture->control().injectFault(devservice::Fault{"GET", QStringLiteral("/api/v1/attachments/*/download"), {}, 1, 0, false,
                                                         devservice::Reply::notFound()});
        auto p = pipeline();
        QVERIFY(runToEnd(p->addFiles({file(100)})).ok());
        QVERIFY(QTest::qWaitFor([&] { return statusOf(*p, 0) == PendingStatus::scanning; }, 10000));
        QTest::qWait(200);
        clock.advance(AttachmentUploadPipeline::scanInterval);
        QVERIFY(QTest::qWaitFor([&] { return statusOf(*p, 0) == PendingStatus::rejected; }, 10000));
        QCOMPARE(p->items().first().errorMessage(), std::optional<QString>(QStringLiteral("Access denied or attachment not found")));
        QVERIFY(p->attachmentIdsForSend().isEmpty());
    }

    void aRemovedEntryStaysGoneAndIsNeverConfirmed()
    {
        fixture->control().injectFault(devservice::Fault{"PUT", QStringLiteral("/_storage/*"), {}, 1, 400, false, std::nullopt});
        fixture->control().clearJournal();
        auto p = pipeline();
        QVERIFY(runToEnd(p->addFiles({file(1000)})).ok());
        QVERIFY(QTest::qWaitFor([&] { return p->items().first().attachmentId().has_value(); }, 10000));
        p->removeItem(p->items().first().localId());
        QTest::qWait(800);
        QVERIFY(p->items().isEmpty());
        for (const devservice::JournalEntry& e : fixture->control().journal())
            QVERIFY2(!e.path.endsWith(QLatin1String("/confirm")), qPrintable(e.path));
    }

    void voiceRecordingWaitsForItsIdAndKeepsItForItself()
    {
        auto p = pipeline(std::nullopt, true);
        QVERIFY(runToEnd(p->addFiles({file(100, QStringLiteral(".pdf"))})).ok());
        QVERIFY(QTest::qWaitFor([&] { return p->attachmentIdsForSend().size() == 1; }, 10000));
        const QStringList composerIds = p->attachmentIdsForSend();
        VoiceRecording recording{QByteArray(4000, 'v'), QStringLiteral("audio/mp4"), 2500};
        const auto voice = runToEnd(p->addVoiceRecording(recording));
        QVERIFY(voice.ok() && voice.value->has_value());
        const PendingAttachment& entry = p->items().last();
        QCOMPARE(entry.filename(), QStringLiteral("voice-message"));
        QCOMPARE(entry.attachmentId(), *voice.value);
        QVERIFY(entry.status() == PendingStatus::scanning || entry.status() == PendingStatus::available);
        // While the recording's own message is on its way, a send from the composer takes only
        // what the composer holds.
        QCOMPARE(p->attachmentIdsForSend(), composerIds);
        p->removeSent({**voice.value});
        QCOMPARE(p->attachmentIdsForSend(), composerIds);
        QCOMPARE(p->items().size(), 1);

        auto tiny = pipeline(10, true);
        const auto refused = runToEnd(tiny->addVoiceRecording(recording));
        QVERIFY(refused.ok() && !refused.value->has_value());
        QCOMPARE(tiny->items().first().status(), PendingStatus::rejected);
    }

    // A folder or a file gone since the pick leaves the readable ones attached, and the list
    // says which could not be read.
    void unreadableFilesAreNamedAndTheRestAttached()
    {
        auto p = pipeline();
        QStringList notices;
        connect(p.get(), &AttachmentUploadPipeline::listNotice, this, [&](const QString& text) { notices.append(text); });
        const QString gone = dir.filePath(QStringLiteral("gone.png"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
        const QString good = file(100, QStringLiteral(".txt"));
        QVERIFY(runToEnd(p->addFiles({dir.filePath(QStringLiteral("folder.png")), good, gone})).ok());
        QCOMPARE(p->items().size(), 1);
        QCOMPARE(p->items().first().filename(), QFileInfo(good).fileName());
        QCOMPARE(notices, QStringList{QStringLiteral("Could not read: folder.png, gone.png")});
        QVERIFY(QTest::qWaitFor([&] { return p->attachmentIdsForSend().size() == 1; }, 10000));
    }

    // What the storage keeps is the file's bytes, streamed from disk.
    void theStoredBytesAreTheFiles()
    {
        const QString path = dir.filePath(QStringLiteral("pattern.bin"));
        QByteArray bytes;
        for (int i = 0; i < 3 * 1024 * 1024; ++i)
            bytes.append(char(i * 31 % 251));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto p = pipeline();
        QVERIFY(runToEnd(p->addFiles({path})).ok());
        QVERIFY(QTest::qWaitFor([&] { return p->attachmentIdsForSend().size() == 1; }, 20000));
        const devservice::StoredAttachment* stored =
            fixture->world().part<devservice::MessageData>().attachment(p->attachmentIdsForSend().first());
        QVERIFY(stored);
        QCOMPARE(stored->bytes, bytes);
    }
};

QTEST_GUILESS_MAIN(AttachmentUploadTest)
#include "AttachmentUploadTest.moc"
