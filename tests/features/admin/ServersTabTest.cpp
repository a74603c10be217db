// The servers panel: the card rules as tables (merged health, stale and coloured pings, ages,
// local search, filter and sort, slug format), the 300 s health refresh on a fake clock, a live
// status event patching a card, and the vanity slug field against the local service with its
// protected-name answer and "Set anyway".
#include "support/RequestJournal.h"
#include "support/SignedInClients.h"

#include "features/admin/GuildsModel.h"
#include "features/admin/ServerCardRules.h"
#include "features/admin/VanitySlugModel.h"

#include "core/state/Clock.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/Gateway.h"
#include "devservice/World.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/AdminDemo.h"
#include "core/websocket/GatewayProviders.h"

#include <QJsonDocument>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

namespace {
constexpr int waitMs = 10000;
const QDateTime now(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

Server server(const QString& id, const QString& name, bool active = true, std::optional<QDateTime> ping = std::nullopt)
{
    QJsonObject o{{QStringLiteral("server_id"), id}, {QStringLiteral("name"), name},
                  {QStringLiteral("cs_url"), QStringLiteral("http://cs")}, {QStringLiteral("is_active"), active}};
    if (ping)
        o.insert(QStringLiteral("last_ping_at"), ping->toString(Qt::ISODate));
    return Server::fromJson(o);
}

ServerHealth health(const QString& id, const QString& status, std::optional<QDateTime> ping, bool active,
                    std::optional<qint64> pingMs)
{
    QJsonObject o{{QStringLiteral("server_id"), id}, {QStringLiteral("name"), id},
                  {QStringLiteral("cs_url"), QStringLiteral("http://cs")}, {QStringLiteral("health_status"), status},
                  {QStringLiteral("is_active"), active}, {QStringLiteral("registered_at"), now.toString(Qt::ISODate)}};
    if (ping)
        o.insert(QStringLiteral("last_ping_at"), ping->toString(Qt::ISODate));
    if (pingMs)
        o.insert(QStringLiteral("ping_ms"), *pingMs);
    return ServerHealth::fromJson(o);
}

QStringList names(const QList<Server>& servers)
{
    QStringList out;
    for (const Server& s : servers)
        out.append(s.name());
    return out;
}
} // namespace

class ServersTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    DevServiceFixture* service = nullptr;
    ClientHarness* raven = nullptr;
    std::unique_ptr<QQuickItem> host;

    const AdminState& state() { return raven->c().read(adminProvider); }
    int requests(const QString& path) { return countRequests(*service, path, "GET"); }
    QString snack() { return ViewRoutines::instance()->snackBars()->text(); }

private slots:
    void pingBadges_data()
    {
        QTest::addColumn<int>("ageSecs");  // -1: no ping
        QTest::addColumn<int>("pingMs");   // -1: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("never") << -1 << 40 << "Never" << "#ed4245";
        QTest::newRow("4 min 59 s is fresh") << 299 << 42 << "42ms" << "#00e676";
        QTest::newRow("5 min is stale") << 300 << 42 << "5m ago" << "#ed4245";
        QTest::newRow("2 h 30 min") << 9000 << 42 << "2h ago" << "#ed4245";
        QTest::newRow("26 h") << 93600 << 42 << "1d ago" << "#ed4245";
        QTest::newRow("149 ms green") << 10 << 149 << "149ms" << "#00e676";
        QTest::newRow("150 ms orange") << 10 << 150 << "150ms" << "#ffb74d";
        QTest::newRow("fresh without a time") << 10 << -1 << "…" << "#b9bbbe";
    }
    void pingBadges()
    {
        QFETCH(int, ageSecs);
        QFETCH(int, pingMs);
        QFETCH(QString, text);
        QFETCH(QString, color);
        const std::optional<QDateTime> last = ageSecs < 0 ? std::nullopt : std::optional<QDateTime>(now.addSecs(-ageSecs));
        const Badge b = ServerCardRules::pingBadge(last, pingMs < 0 ? std::nullopt : std::optional<qint64>(pingMs), now);
        QCOMPARE(b.text, text);
        QCOMPARE(b.color, color);
    }

    void healthMergesWithTheFirstEntryOfTheServer()
    {
        const Server own = server(QStringLiteral("s1"), QStringLiteral("One"), true, now.addSecs(-3600));
        const ServerFigures alone = ServerCardRules::figuresOf(own, nullptr);
        QCOMPARE(alone.status, QStringLiteral("unknown"));
        QCOMPARE(ServerCardRules::healthBadge(alone.status).text, QStringLiteral("Unknown"));
        QVERIFY(!alone.pingMs);
        const QList<ServerHealth> list{health(QStringLiteral("s1"), QStringLiteral("Healthy"), std::nullopt, false, 12),
                                       health(QStringLiteral("s1"), QStringLiteral("unhealthy"), now, true, 99)};
        const ServerFigures merged = ServerCardRules::figuresOf(own, ServerCardRules::healthIndex(list).value(QStringLiteral("s1")));
        QCOMPARE(ServerCardRules::healthBadge(merged.status).text, QStringLiteral("Online"));
        QCOMPARE(merged.lastPing, std::optional<QDateTime>(now.addSecs(-3600)));  // the entry has none
        QCOMPARE(merged.active, false);
        QCOMPARE(merged.pingMs, std::optional<qint64>(12));
    }

    void searchFilterAndSort()
    {
        const QList<Server> servers{server(QStringLiteral("a"), QStringLiteral("my-abc"), true, now.addSecs(-10)),
                                    server(QStringLiteral("b"), QStringLiteral("ABC Hall"), true),
                                    server(QStringLiteral("c"), QStringLiteral("zeta"), false, now.addSecs(-5)),
                                    server(QStringLiteral("d"), QStringLiteral("Beta"), true, now.addSecs(-100))};
        // A health entry saying inactive does not move a server out of "Active".
        const QList<ServerHealth> h{health(QStringLiteral("b"), QStringLiteral("healthy"), std::nullopt, false, std::nullopt)};
        QCOMPARE(names(ServerCardRules::filtered(servers, h, QStringLiteral("abc"), std::nullopt, QStringLiteral("name"))),
                 (QStringList{"ABC Hall", "my-abc"}));
        QCOMPARE(names(ServerCardRules::filtered(servers, h, QString(), true, QStringLiteral("name"))),
                 (QStringList{"ABC Hall", "Beta", "my-abc"}));
        QCOMPARE(names(ServerCardRules::filtered(servers, h, QString(), false, QStringLiteral("name"))), QStringList{"zeta"});
        QCOMPARE(names(ServerCardRules::filtered(servers, h, QString(), std::nullopt, QStringLiteral("ping"))),
                 (QStringList{"zeta", "my-abc", "Beta", "ABC Hall"}));
    }

    void slugFormat_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("error");
        QTest::newRow("too short") << "ab" << "Must be 3-32 characters";
        QTest::newRow("too long") << QString(33, QLatin1Char('a')) << "Must be 3-32 characters";
        QTest::newRow("32 is fine") << QString(32, QLatin1Char('a')) << "";
        QTest::newRow("underscore") << "my_server" << "Only lowercase letters, digits, and hyphens allowed";
        QTest::newRow("blank") << "a b" << "Only lowercase letters, digits, and hyphens allowed";
        QTest::newRow("leading hyphen") << "-abc" << "Cannot start/end with a hyphen or contain consecutive hyphens";
        QTest::newRow("trailing hyphen") << "abc-" << "Cannot start/end with a hyphen or contain consecutive hyphens";
        QTest::newRow("double hyphen") << "a--b" << "Cannot start/end with a hyphen or contain consecutive hyphens";
        QTest::newRow("good") << "my-server-2" << "";
    }
    void slugFormat()
    {
        QFETCH(QString, slug);
        QFETCH(QString, error);
        QCOMPARE(ServerCardRules::slugFormatError(slug), error);
    }

    void init()
    {
        if (QByteArray(QTest::currentTestFunction()).startsWith("panel") || QByteArray(QTest::currentTestFunction()).startsWith("slug")) {
            if (QTest::currentDataTag() && *QTest::currentDataTag())
                return;
            signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
            service = &signedIn->service();
            devservice::seedAdminDemo(service->world());
            raven = signedIn->signIn(QStringLiteral("raven"));
            QVERIFY(raven);
            signedIn->keep(*raven, adminProvider);
            signedIn->keep(*raven, qorGatewayClientProvider);
            host = std::make_unique<QQuickItem>();
            ViewRoutines::instance()->registerHost(host.get(), host.get(), true);
            service->control().clearJournal();
        }
    }
    void cleanup()
    {
        if (host)
            ViewRoutines::instance()->unregisterHost(host.get());
        ViewRoutines::instance()->snackBars()->clear();
        host.reset();
        signedIn.reset();
    }

    void panelRefreshesHealthEvery300Seconds()
    {
        FakeClock clock;
        GuildsModel model;
        model.setContainer(&raven->c());
        model.attach();
        const QString healthPath = QStringLiteral("/api/v1/admin/servers/health");
        QVERIFY(QTest::qWaitFor([&] { return !state().servers.isEmpty() && requests(healthPath) >= 2; }, waitMs));
        QCOMPARE(requests(QStringLiteral("/api/v1/admin/servers")), 1);
        const int before = requests(healthPath);
        clock.advance(299s);
        QTest::qWait(50);
        QCOMPARE(requests(healthPath), before);
        clock.advance(1s);
        QVERIFY(QTest::qWaitFor([&] { return requests(healthPath) == before + 1; }, waitMs));
        clock.advance(300s);
        QVERIFY(QTest::qWaitFor([&] { return requests(healthPath) == before + 2; }, waitMs));
        QCOMPARE(model.cards()->rowCount(), int(state().servers.size()));
    }

    void panelCardFollowsALiveStatusEvent()
    {
        GuildsModel model;
        model.setContainer(&raven->c());
        model.attach();
        QVERIFY(QTest::qWaitFor([&] { return !state().serversHealth.isEmpty() && model.cards()->rowCount() > 0; }, waitMs));
        const QString id = model.cards()->get(0, QStringLiteral("serverId")).toString();
        const QString userId = raven->c().read(currentUserIdProvider).value_or(QString());
        QVERIFY(QTest::qWaitFor([&] {
            return !service->service().gateway().connections(devservice::GatewayTarget{devservice::ListenerInfo::globalId(), userId}).isEmpty();
        }, waitMs));
        service->service().gateway().emitEvent(devservice::GatewayTarget::global(), QStringLiteral("SERVER_STATUS_UPDATE"),
                                               QJsonObject{{QStringLiteral("server_id"), id}, {QStringLiteral("status"), QStringLiteral("offline")},
                                                           {QStringLiteral("ping_ms"), 321}});
        QVERIFY(QTest::qWaitFor([&] { return model.cards()->get(0, QStringLiteral("healthText")).toString() == QLatin1String("Offline"); }, waitMs));
        service->service().gateway().emitEvent(devservice::GatewayTarget::global(), QStringLiteral("SERVER_STATUS_UPDATE"),
                                               QJsonObject{{QStringLiteral("server_id"), id}, {QStringLiteral("status"), QStringLiteral("online")}});
        QVERIFY(QTest::qWaitFor([&] { return model.cards()->get(0, QStringLiteral("pingText")).toString() == QLatin1String("321ms"); }, waitMs));
        QCOMPARE(model.cards()->get(0, QStringLiteral("pingColor")).toString(), QStringLiteral("#ffb74d"));
    }

    void slugIsSentLowerCaseAndAProtectedNameNeedsTheOverride()
    {
        const QString id = service->world().servers().front().serverId;
        const QString path = QStringLiteral("/api/v1/admin/servers/%1/vanity").arg(id);
        VanitySlugModel slug;
        slug.setContainer(&raven->c());
        slug.setProperty("serverId", id);
        slug.setCurrentSlug(QString());

        slug.setText(QStringLiteral("a b"));
        slug.save();
        QCOMPARE(slug.error(), QStringLiteral("Only lowercase letters, digits, and hyphens allowed"));
        QCOMPARE(countRequests(*service, path), 0);

        slug.setText(QStringLiteral("  My-Server "));
        slug.save();
        QVERIFY(QTest::qWaitFor([&] { return !slug.saving() && snack() == QLatin1String("Vanity slug saved"); }, waitMs));
        QCOMPARE(QJsonDocument::fromJson(requestsWhere(*service, [&](const devservice::JournalEntry& e) { return e.path == path; }).last().body).object(),
                 (QJsonObject{{"vanity_slug", "my-server"}, {"override_reserved", false}}));
        QCOMPARE(service->world().part<devservice::AdminData>().vanitySlugs().value(id), QStringLiteral("my-server"));
        QVERIFY(!slug.edited());

        QSignalSpy asked(&slug, &VanitySlugModel::reservedAsked);
        slug.setText(QStringLiteral("Admin"));
        slug.save();
        QVERIFY(asked.wait(waitMs));
        QCOMPARE(asked.first().first().toString(), QStringLiteral("admin"));
        QVERIFY(slug.error().isEmpty());
        QCOMPARE(slug.text(), QStringLiteral("Admin"));  // a cancel leaves the typed text
        slug.save(true);
        QVERIFY(QTest::qWaitFor([&] { return service->world().part<devservice::AdminData>().vanitySlugs().value(id) == QLatin1String("admin"); }, waitMs));
        QCOMPARE(QJsonDocument::fromJson(requestsWhere(*service, [&](const devservice::JournalEntry& e) { return e.path == path; }).last().body).object(),
                 (QJsonObject{{"vanity_slug", "admin"}, {"override_reserved", true}}));

        QVERIFY(QTest::qWaitFor([&] { return !slug.saving(); }, waitMs));
        ViewRoutines::instance()->snackBars()->clear();
        slug.setText(QString());
        slug.save();
        QVERIFY(QTest::qWaitFor([&] { return snack() == QLatin1String("Vanity slug cleared"); }, waitMs));
        QCOMPARE(QJsonDocument::fromJson(requestsWhere(*service, [&](const devservice::JournalEntry& e) { return e.path == path; }).last().body).object(),
                 (QJsonObject{{"vanity_slug", QJsonValue::Null}, {"override_reserved", false}}));
    }

    void slugFailureOtherThanProtectedIsNotAFormatError()
    {
        const QString id = service->world().servers().front().serverId;
        scriptAnswer(*service, "PUT", QStringLiteral("/api/v1/admin/servers/:serverId/vanity"), answerJson("not json", 200));
        VanitySlugModel slug;
        slug.setContainer(&raven->c());
        slug.setProperty("serverId", id);
        slug.setText(QStringLiteral("fine-name"));
        slug.save();
        QVERIFY(QTest::qWaitFor([&] { return !slug.saving() && !slug.error().isEmpty(); }, waitMs));
        QVERIFY2(slug.error().contains(QLatin1String("JSON")), qPrintable(slug.error()));
        QCOMPARE(slug.text(), QStringLiteral("fine-name"));
    }
};

QTEST_MAIN(ServersTabTest)
#include "ServersTabTest.moc"
