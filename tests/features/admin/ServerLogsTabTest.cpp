// The server logs panel against the local service's central log: every load's request as the
// journal saw it (the node from the fleet, typed but unsubmitted text riding along, blanks sent
// as no query), cursor paging that keeps the filters of the pages shown, an older load never
// replacing a newer one, failures, and the level colours and field text as tables.
#include "support/RequestJournal.h"
#include "support/SignedInClients.h"

#include "features/admin/ServerLogsModel.h"

#include "devservice/World.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/AdminDemo.h"
#include "devservice/world/FleetDemo.h"

#include <QTest>
#include <QUrlQuery>

using namespace ch;
using namespace ch::test;

namespace {
constexpr int waitMs = 10000;
const QString logsPath = QStringLiteral("/api/v1/admin/logs");
}

class ServerLogsTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    DevServiceFixture* service = nullptr;
    ClientHarness* raven = nullptr;

    QStringList queries()
    {
        QStringList out;
        for (const devservice::JournalEntry& e :
             requestsWhere(*service, [](const devservice::JournalEntry& e) { return e.path == logsPath; }))
            out.append(QUrlQuery(e.query).toString(QUrl::FullyDecoded));
        return out;
    }
    std::unique_ptr<ServerLogsModel> panel(const QString& nodeId = {})
    {
        auto model = std::make_unique<ServerLogsModel>();
        model->setContainer(&raven->c());
        model->setNodeId(nodeId);
        model->componentComplete();
        return model;
    }
    bool loaded(ServerLogsModel& m) { return QTest::qWaitFor([&] { return !m.loading() && m.entries()->rowCount() > 0; }, waitMs); }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
        service = &signedIn->service();
        devservice::seedAdminDemo(service->world());
        raven = signedIn->signIn(QStringLiteral("raven"));
        QVERIFY(raven);
        service->control().clearJournal();
    }
    void cleanup() { signedIn.reset(); }

    void theNodeFromTheFleetFiltersUntilItsChipIsClosed()
    {
        const QString node = service->world().part<devservice::AdminData>().nodes().first().nodeId;
        auto logs = panel(node);
        QVERIFY(loaded(*logs));
        QCOMPARE(queries(), QStringList{QStringLiteral("limit=100&server_id=") + node});
        QCOMPARE(logs->serverFilter(), node);
        for (int i = 0; i < logs->entries()->rowCount(); ++i)
            QVERIFY(logs->entries()->get(i, QStringLiteral("service")).toString() != QLatin1String("QOR"));
        logs->clearServerFilter();
        QVERIFY(QTest::qWaitFor([&] { return queries().size() == 2 && !logs->loading(); }, waitMs));
        QCOMPARE(queries().last(), QStringLiteral("limit=100"));
        QVERIFY(logs->serverFilter().isEmpty());
    }

    void typedTextGoesWithTheNextLoadAndBlanksSendNoQuery()
    {
        auto logs = panel();
        QVERIFY(loaded(*logs));
        logs->setProperty("search", QStringLiteral("query took"));
        QTest::qWait(30);
        QCOMPARE(queries().size(), 1);
        logs->setLevel(QStringLiteral("warn"));
        QVERIFY(QTest::qWaitFor([&] { return queries().size() == 2 && !logs->loading(); }, waitMs));
        QCOMPARE(queries().last(), QStringLiteral("limit=100&level=warn&q=query took"));
        for (int i = 0; i < logs->entries()->rowCount(); ++i)
            QCOMPARE(logs->entries()->get(i, QStringLiteral("level")).toString(), QStringLiteral("WARN"));

        logs->setProperty("search", QStringLiteral("   "));
        logs->setService(QStringLiteral("cs"));
        QVERIFY(QTest::qWaitFor([&] { return queries().size() == 3 && !logs->loading(); }, waitMs));
        QCOMPARE(queries().last(), QStringLiteral("limit=100&level=warn&service=cs"));
    }

    void pagesFollowTheCursorWithTheFiltersOfTheShownPages()
    {
        auto logs = panel();
        QVERIFY(loaded(*logs));
        QCOMPARE(logs->entries()->rowCount(), 100);
        QVERIFY(logs->hasMore());
        const QString last = logs->entries()->get(99, QStringLiteral("entryId")).toString();
        // Typed but not submitted: the next page must not mix it into the shown query.
        logs->setProperty("search", QStringLiteral("session"));
        logs->loadMore();
        logs->loadMore();  // one page at a time
        QVERIFY(QTest::qWaitFor([&] { return !logs->loadingMore() && logs->entries()->rowCount() == 200; }, waitMs));
        QCOMPARE(queries().size(), 2);
        QCOMPARE(queries().last(), QStringLiteral("limit=100&cursor=") + last);
        logs->loadMore();
        QVERIFY(QTest::qWaitFor([&] { return !logs->loadingMore() && !logs->hasMore(); }, waitMs));
        QCOMPARE(logs->entries()->rowCount(), 260);
        logs->loadMore();
        QTest::qWait(30);
        QCOMPARE(queries().size(), 3);
    }

    void aFailedFurtherPageIsQuietAndAFailedFirstPageShowsItsText()
    {
        auto logs = panel();
        QVERIFY(loaded(*logs));
        scriptAnswer(*service, "GET", logsPath, answerJson(R"({"message":"boom"})", 500));
        logs->loadMore();
        QVERIFY(QTest::qWaitFor([&] { return queries().size() == 2 && !logs->loadingMore(); }, waitMs));
        QCOMPARE(logs->entries()->rowCount(), 100);
        QVERIFY(logs->hasMore());
        QVERIFY(logs->error().isEmpty());

        scriptAnswer(*service, "GET", logsPath, answerJson(R"({"logs":[{"id":"x","ts":"yesterday"}]})"));
        logs->reload();
        QVERIFY(QTest::qWaitFor([&] { return !logs->loading() && !logs->error().isEmpty(); }, waitMs));
        QCOMPARE(logs->error(), QStringLiteral("Could not load server logs — please try again"));
        logs->reload();
        QVERIFY(QTest::qWaitFor([&] { return !logs->loading() && logs->error().isEmpty(); }, waitMs));
    }

    void anOlderLoadAnsweringLateIsDropped()
    {
        auto logs = panel();
        QVERIFY(loaded(*logs));
        service->control().injectFault(devservice::Fault{"GET", logsPath, {}, 1, 600, false, {}});
        logs->setLevel(QStringLiteral("error"));
        QTest::qWait(50);
        logs->setLevel(QStringLiteral("event"));
        QVERIFY(QTest::qWaitFor([&] { return !logs->loading(); }, waitMs));
        QTest::qWait(800);
        QVERIFY(logs->entries()->rowCount() > 0);
        for (int i = 0; i < logs->entries()->rowCount(); ++i)
            QCOMPARE(logs->entries()->get(i, QStringLiteral("level")).toString(), QStringLiteral("EVENT"));
    }

    void theDetailShowsOnlyWhatTheEntryHas()
    {
        scriptAnswer(*service, "GET", logsPath, answerJson(R"({"logs":[
            {"id":"a","ts":"2024-05-01T10:00:00Z"},
            {"id":"b","ts":"2024-05-01T10:00:00Z","level":"Error","service":"cs","target":"db","message":"m",
             "fields":{"z":1,"a":{"b":[1,2]}},"host":"h1","cluster_id":"c1","server_id":"s1"}],"next_cursor":null})"));
        auto logs = panel();
        QVERIFY(loaded(*logs));
        QCOMPARE(logs->entries()->get(0, QStringLiteral("level")).toString(), QStringLiteral("INFO"));
        QCOMPARE(logs->entries()->get(0, QStringLiteral("service")).toString(), QStringLiteral("UNKNOWN"));
        QVERIFY(!logs->hasMore());
        logs->open(QStringLiteral("a"));
        QCOMPARE(logs->detail().value(QStringLiteral("meta")).toList().size(), 1);
        QVERIFY(logs->detail().value(QStringLiteral("fields")).toString().isEmpty());
        logs->open(QStringLiteral("b"));
        QCOMPARE(logs->detail().value(QStringLiteral("meta")).toList().size(), 5);
        QCOMPARE(logs->detail().value(QStringLiteral("levelColor")).toString(), QStringLiteral("#ed4245"));
        QVERIFY(logs->detail().value(QStringLiteral("fields")).toString().contains(QLatin1String("\n    \"b\": [")));
        logs->closeDetail();
        QVERIFY(logs->detail().isEmpty());
        QCOMPARE(queries().size(), 1);
    }

    void levelColours_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("color");
        QTest::newRow("ERROR") << "ERROR" << "#ed4245";
        QTest::newRow("warn") << "warn" << "#ffb74d";
        QTest::newRow("Warning") << "Warning" << "#ffb74d";
        QTest::newRow("event") << "event" << "#b9bbbe";
        QTest::newRow("anything") << "trace" << "#b9bbbe";
    }
    void levelColours()
    {
        QFETCH(QString, level);
        QFETCH(QString, color);
        QCOMPARE(ServerLogsModel::levelColor(level), color);
    }
};

QTEST_MAIN(ServerLogsTabTest)
#include "ServerLogsTabTest.moc"
