// The compliance tools against the local service, signed in as the operator: purges the service
// refuses keep the entry, a legal hold goes only with both confirmations, a data request is
// approved, history pages that overlap show each message once, a late summary for another user
// is dropped, and a reported image of 20 megapixels decodes at the size it is drawn.
#include "support/SignedInClients.h"
#include "support/TaskRunner.h"

#include "features/admin/DataRequestsModel.h"
#include "features/admin/HistoryInspectorModel.h"
#include "features/admin/RetentionModel.h"
#include "features/admin/UserInspectionModel.h"
#include "shared/widgets/ShapedImage.h"

#include "devservice/Control.h"
#include "devservice/World.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/ModerationData.h"

#include <QBuffer>
#include <QImage>
#include <QSet>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {
// An upper bound for waiting, not a delay: QTest::qWaitFor runs the event loop and returns as soon
// as its condition holds.
constexpr int waitMs = 10000;
}

// Each test drives a model through raven's client and then checks both sides: what the model holds
// and, read straight from the world, what the service recorded. The fixture is rebuilt around each
// test, so purges, reviews and injected faults don't leak into the next one.
class ComplianceFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    // Borrowed from signedIn like raven below; both are usable only between init() and cleanup().
    DevServiceFixture* service = nullptr;
    ClientHarness* raven = nullptr;

    devservice::ModerationData& mod() { return service->world().part<devservice::ModerationData>(); }

    // Returns the first match, or nullptr. The tests copy the entry's id out before they purge,
    // because a purge may remove or replace the row behind the pointer.
    const RetentionEntry* heldEntry(const RetentionModel& m, const QString& reasonPrefix)
    {
        for (const RetentionEntry& e : m.held())
            if (e.deletedReason.startsWith(reasonPrefix))
                return &e;
        return nullptr;
    }

private slots:
    // A failed check in init() makes Qt Test skip the test function, so the tests can use raven
    // without testing it again.
    void init()
    {
        signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
        service = &signedIn->service();
        devservice::seedModerationDemo(service->world());
        raven = signedIn->signIn(QStringLiteral("raven"));
        QVERIFY(raven);
    }
    void cleanup() { signedIn.reset(); }

    void aLegalHoldIsPurgedOnlyWithBothConfirmations()
    {
        RetentionModel model;
        model.setContainer(&raven->c());
        QVERIFY(runToEnd(model.load(true)).ok());
        const RetentionEntry* held = heldEntry(model, QStringLiteral("legal_hold:"));
        QVERIFY(held);
        const QString id = held->entryId;
        // The first flag confirms the legal clearance, the second overrides a hold that is still
        // running. Clearance alone is not enough here because the seeded hold has not expired.
        QVERIFY(!model.purgeAllowed(id, true, false));
        QVERIFY(model.purgeAllowed(id, true, true));

        // Whatever a client sends, the service refuses a legal hold without the clearance.
        const std::optional<QString> refused = valueOf(model.purgeEntry(id, false, true));
        // A purge that succeeds yields no text. value_or turns that into an empty string, so an
        // unexpected success fails the comparison with a readable message.
        QCOMPARE(refused.value_or(QString()), QStringLiteral("This entry is under a legal hold"));
        QVERIFY(heldEntry(model, QStringLiteral("legal_hold:")));
        QVERIFY(!mod().retentionEntry(id)->purgedAt);

        QVERIFY(!valueOf(model.purgeEntry(id, true, true)));
        QVERIFY(!heldEntry(model, QStringLiteral("legal_hold:")));
        // The row is gone from the model, but the service keeps its record and only marks it with
        // a purge time.
        QVERIFY(mod().retentionEntry(id)->purgedAt);
    }

    void filtersAndPurgedEntriesShown()
    {
        RetentionModel model;
        model.setContainer(&raven->c());
        model.setIncludePurged(true);
        model.setEntityType(QStringLiteral("message"));
        // The test never calls load(), so this relies on the setters starting one themselves. The
        // check for a non-empty list below keeps the loop after it from passing with nothing to
        // look at.
        QVERIFY(QTest::qWaitFor([&] { return !model.loading(); }, waitMs));
        QVERIFY(!model.held().isEmpty());
        for (const RetentionEntry& e : model.held())
            QCOMPARE(e.entityType, QStringLiteral("message"));
        const RetentionEntry* plain = heldEntry(model, QStringLiteral("moderator_deleted"));
        QVERIFY(plain);
        const QString id = plain->entryId;
        // An active hold needs the override; with purged entries shown the row stays, purged.
        QCOMPARE(valueOf(model.purgeEntry(id, false, false)).value_or(QString()), QStringLiteral("The hold has not expired"));
        QVERIFY(!valueOf(model.purgeEntry(id, false, true)));
        // Looked up again, since the earlier pointer may not outlive the purge.
        const RetentionEntry* after = heldEntry(model, QStringLiteral("moderator_deleted"));
        QVERIFY(after && after->purgedAt);
    }

    void aPendingDataRequestIsApproved()
    {
        DataRequestsModel model;
        model.setContainer(&raven->c());
        model.setStatusFilter(QStringLiteral("pending"));
        // Waiting for rows as well as for the end of loading keeps an empty model, whose load has
        // not started, from passing.
        QVERIFY(QTest::qWaitFor([&] { return !model.loading() && model.requests()->rowCount() > 0; }, waitMs));
        const QString id = model.requests()->get(0, QStringLiteral("requestId")).toString();
        QVERIFY(!valueOf(model.review(id, true, std::nullopt)));
        QCOMPARE(service->world().part<devservice::AccountData>().dataRequest(id)->status, QStringLiteral("approved"));
        // Once approved, the request no longer matches the pending filter and must have left the
        // list.
        for (int i = 0; i < model.requests()->rowCount(); ++i)
            QVERIFY(model.requests()->get(i, QStringLiteral("requestId")).toString() != id);
        // A second review of the same request is refused and said so.
        QCOMPARE(valueOf(model.review(id, false, QStringLiteral("late"))).value_or(QString()),
                 QStringLiteral("This request was already reviewed"));
    }

    void overlappingHistoryPagesShowEachMessageOnce()
    {
        // Set before the first load, so that the pages fetched afterwards repeat messages the
        // model already holds.
        mod().historyOverlap = 5;
        const devservice::CommunityServer* rookery = nullptr;
        for (const devservice::CommunityServer& s : service->world().servers())
            if (s.handle == QLatin1String("rookery"))
                rookery = &s;
        QVERIFY(rookery);
        QString general;
        for (const devservice::Channel& c : rookery->channels)
            if (c.name == QLatin1String("general"))
                general = c.channelId;
        HistoryInspectorModel model;
        model.setContainer(&raven->c());
        model.setProperty("serverId", rookery->serverId);
        model.setProperty("channelId", general);
        QVERIFY(runToEnd(model.loadInitial()).ok());
        QCOMPARE(model.held().size(), 50);
        const QString newest = model.held().last().messageId;
        int pages = 0;
        // The counter ends the loop after ten pages even if hasOlder() never turns false, so a
        // paging error can't hang the test.
        while (model.hasOlder() && pages++ < 10)
            QVERIFY(runToEnd(model.loadMore(true)).ok());
        QSet<QString> ids;
        for (const ChannelHistoryMessage& m : model.held())
            ids.insert(m.messageId);
        // A set drops repeats, so a message held twice would make it smaller than the list. The
        // row count is compared too, because the view's rows could repeat a message that held()
        // has only once.
        QCOMPARE(qsizetype(ids.size()), model.held().size());
        QCOMPARE(model.messages()->rowCount(), int(model.held().size()));
        // Older pages go in front: the list runs from oldest to newest, and its last message must
        // not change.
        QCOMPARE(model.held().last().messageId, newest);
        QVERIFY(model.held().size() > 100);
        // Deleted messages and earlier texts are in the history.
        bool deleted = false;
        bool versions = false;
        for (const ChannelHistoryMessage& m : model.held()) {
            deleted = deleted || m.isDeleted;
            versions = versions || !m.versions.isEmpty();
        }
        QVERIFY(deleted && versions);
    }

    void aLateSummaryForAnotherUserIsDropped()
    {
        UserInspectionModel model;
        model.setContainer(&raven->c());
        // The spaces around the name are deliberate: the lookup must still find shrike.
        QVERIFY(runToEnd(model.load(QStringLiteral("  shrike "))).ok());
        QCOMPARE(model.content().value(QStringLiteral("title")).toString(), QStringLiteral("shrike"));
        devservice::Fault slow;
        slow.method = "POST";
        slow.path = QStringLiteral("/api/v1/admin/user-content/summarize");
        // Holds the summary back for 400 ms, which leaves time to load the other user while the
        // request is still running.
        slow.delayMs = 400;
        service->control().injectFault(slow);
        model.summarize();
        QVERIFY(model.summarising());
        QVERIFY(runToEnd(model.load(QStringLiteral("chough"))).ok());
        // The flag must clear even though the answer is dropped, or the panel would stay busy.
        QVERIFY(QTest::qWaitFor([&] { return !model.summarising(); }, waitMs));
        QCOMPARE(model.content().value(QStringLiteral("title")).toString(), QStringLiteral("chough"));
        QVERIFY(model.summary().isEmpty());
        // Asked for the user on screen, it is shown.
        QVERIFY(runToEnd(model.summarizeNow()).ok());
        QCOMPARE(model.summary().value(QStringLiteral("text")).toString(), QStringLiteral("The moderation model is not configured yet."));
    }

    void aHugeImageDecodesAtTheDrawnSize()
    {
        // 5000 x 4000 is 20 million pixels. Limited to 1280, the width shrinks by 0.256 and the
        // height with it: 4000 x 0.256 = 1024, so the shape is kept.
        QImage big(5000, 4000, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // QImage::save needs a device that is already open for writing.
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(big.save(&buffer, "PNG"));
        const QImage shown = ShapedImage::decode(bytes, 1280);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.size(), QSize(1280, 1024));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included at the end for
// Q_OBJECT to link.
QTEST_MAIN(ComplianceFlowTest)
#include "ComplianceFlowTest.moc"
