// The users panel against the local service, signed in as the demo world's operator: the search
// that waits 300 ms on a fake clock (one request per pause, blanks kept), an older search's late
// answer never replacing a newer one, failed actions reported, and the sessions dialog's one
// fetch, its refetch after a revoke and its failure that waits for "Retry".
#include "support/RequestJournal.h"
#include "support/SignedInClients.h"

#include "features/admin/UserSessionsModel.h"
#include "features/admin/UsersModel.h"

#include "core/state/Clock.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/World.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/AccountDemo.h"
#include "devservice/world/AdminDemo.h"

#include <QQuickItem>
#include <QTest>
#include <QUrlQuery>

using namespace ch;
using namespace ch::test;
using namespace std::chrono_literals;

namespace {
// Upper bound in real milliseconds for each wait on the service. QTest::qWaitFor returns as soon
// as its condition holds, so only a failing test spends the whole time.
constexpr int waitMs = 10000;
}

// init() builds a fresh service world, sign-in and snack bar host for each test function and data
// row, and cleanup() takes them down. Tests can therefore ban users or revoke sessions without
// affecting one another.
class UsersTabTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    // The snack bars need a root view to show on.
    std::unique_ptr<QQuickItem> host;
    // Both pointers are borrowed from signedIn: they are set in init() and must not be used once
    // cleanup() has reset it.
    DevServiceFixture* service = nullptr;
    ClientHarness* raven = nullptr;

    // Returns a reference, so a value needed for a later comparison is copied first, as with the
    // row count before a refused ban.
    const AdminState& state() { return raven->c().read(adminProvider); }

    QStringList userQueries()
    {
        QStringList out;
        for (const devservice::JournalEntry& e : requestsWhere(*service, [](const devservice::JournalEntry& e) {
                 return e.path == QLatin1String("/api/v1/admin/users");
             }))
            out.append(QUrlQuery(e.query).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).isNull()
                           && !QUrlQuery(e.query).hasQueryItem(QStringLiteral("search"))
                           ? QStringLiteral("<none>")
                           : QUrlQuery(e.query).queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded));
        return out;
    }

    // Also true at once when no load has started yet, so tests first wait for the request to
    // appear in the journal and only then call this.
    bool settled() { return QTest::qWaitFor([&] { return !state().isLoading; }, waitMs); }
    // The panel's first load has landed.
    bool listed() { return QTest::qWaitFor([&] { return !state().isLoading && !state().users.isEmpty(); }, waitMs); }

    // The handle must belong to a seeded account, as the lookup result is dereferenced directly.
    QString userId(const char* handle) { return service->world().userByHandle(QLatin1String(handle))->userId; }

private slots:
    void init()
    {
        signedIn = std::make_unique<SignedInClients>(DevServiceFixture::Seed::Demo);
        service = &signedIn->service();
        devservice::seedAdminDemo(service->world());
        // Needs the "demo" account from the Demo seed, so it can only run once the world exists.
        devservice::seedAccountDemo(service->world(), *service->world().userByHandle(QStringLiteral("demo")));
        raven = signedIn->signIn(QStringLiteral("raven"));
        QVERIFY(raven);
        signedIn->keep(*raven, adminProvider);
        // Drops what signing in has sent, so that the counts in a test cover its own requests.
        service->control().clearJournal();
        host = std::make_unique<QQuickItem>();
        ViewRoutines::instance()->registerHost(host.get(), host.get(), true);
    }
    void cleanup()
    {
        // The host was registered by raw pointer, so it is unregistered before it is destroyed.
        // The snack bars belong to a process-wide instance and are cleared so that one test's
        // message cannot satisfy the next one's check.
        ViewRoutines::instance()->unregisterHost(host.get());
        ViewRoutines::instance()->snackBars()->clear();
        host.reset();
        signedIn.reset();
    }

    void typingFasterThanThePauseSendsOneSearch()
    {
        // Declared before the model so that it is in place when the model is built and outlives
        // it.
        FakeClock clock;
        UsersModel model;
        model.setContainer(&raven->c());
        model.attach();
        QVERIFY(listed());
        service->control().clearJournal();

        model.setSearch(QStringLiteral("s"));
        clock.advance(100ms);
        model.setSearch(QStringLiteral("sh"));
        // 399 ms have now passed since "s", but only 299 since "sh". Each edit restarts the pause,
        // so nothing is due yet.
        clock.advance(299ms);
        model.setSearch(QStringLiteral(" shr "));
        QCOMPARE(userQueries(), QStringList());
        clock.advance(300ms);
        // The pause runs on the fake clock, but the request itself travels in real time, hence a
        // real wait after the clock has moved.
        QVERIFY(QTest::qWaitFor([&] { return userQueries().size() == 1; }, waitMs));
        // Comparing the whole list also proves that neither "s" nor "sh" was sent, and that the
        // blanks around "shr" were not trimmed.
        QCOMPARE(userQueries(), QStringList{QStringLiteral(" shr ")});
        QVERIFY(settled());

        // Clearing the field waits like any other edit: nothing at 299 ms, one request at 300, and
        // that one carries no search parameter at all.
        model.setSearch(QString());
        clock.advance(299ms);
        QCOMPARE(userQueries().size(), 1);
        clock.advance(1ms);
        QVERIFY(QTest::qWaitFor([&] { return userQueries().size() == 2; }, waitMs));
        QCOMPARE(userQueries().last(), QStringLiteral("<none>"));
    }

    void anOlderSearchAnsweringLateDoesNotReplaceTheNewerList()
    {
        UsersModel model;
        model.setContainer(&raven->c());
        model.attach();
        QVERIFY(listed());
        // The first search is held up on the service; the second overtakes it.
        service->control().injectFault(devservice::Fault{"GET", QStringLiteral("/api/v1/admin/users"), {}, 1, 600, false, {}});
        AdminNotifier& ops = raven->c().read(adminProvider.notifier());
        // Calling the notifier directly skips the model's typing pause, so both searches are under
        // way together. "demo" must be issued first to be the older one.
        auto slow = ops.loadUsers(QStringLiteral("demo"));
        auto fast = ops.loadUsers(QStringLiteral("raven"));
        QVERIFY(runToEnd(std::move(fast)).ok());
        // Loading has ended although the older search is still unanswered: the flag follows the
        // newest search.
        QVERIFY(state().isLoading == false);
        QCOMPARE(state().users.size(), 1);
        QCOMPARE(state().users.first().globalHandle(), QStringLiteral("raven"));
        // The overtaken search still completes as a success; its result is just not put in the
        // list.
        QVERIFY(runToEnd(std::move(slow)).ok());
        QCOMPARE(state().users.size(), 1);
        QCOMPARE(state().users.first().globalHandle(), QStringLiteral("raven"));
    }

    void emptyTextsFollowTheField_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::newRow("no search") << QString() << "No users found";
        QTest::newRow("search") << "abc" << "No users matching \"abc\"";
    }
    void emptyTextsFollowTheField()
    {
        QFETCH(QString, search);
        QFETCH(QString, text);
        FakeClock clock;
        UsersModel model;
        // No container is attached and the clock is never advanced, so the text must come from the
        // field itself and not from a search that has run.
        model.setSearch(search);
        QCOMPARE(model.emptyText(), text);
    }

    void rowRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("exact") << "shrike" << true;
        QTest::newRow("with @") << "@shrike" << false;
        QTest::newRow("other case") << "Shrike" << false;
        QTest::newRow("trailing blank") << "shrike " << false;
        QTest::newRow("empty") << "" << false;
    }
    void rowRules()
    {
        QFETCH(QString, typed);
        QFETCH(bool, allowed);
        // The typed handle must match exactly: no trimming, no case folding, no leading "@". The
        // three checks below do not depend on the row and simply repeat with each one.
        QCOMPARE(UsersModel::erasureAllowed(typed, QStringLiteral("shrike")), allowed);
        QCOMPARE(UsersModel::avatarLetter(QString()), QStringLiteral("?"));
        // Upper-casing has to work beyond ASCII, here "é" to "É".
        QCOMPARE(UsersModel::avatarLetter(QStringLiteral("éva")), QStringLiteral("É"));
        QCOMPARE(UsersModel::joinedText(std::nullopt), QStringLiteral("-"));
    }

    void aBlankBanReasonIsSentAsNoneAndARefusedActionIsReported()
    {
        UsersModel model;
        model.setContainer(&raven->c());
        model.attach();
        QVERIFY(listed());
        const QString shrike = userId("shrike");
        service->control().clearJournal();
        model.ban(shrike, QStringLiteral("   "));
        // Waiting for the request comes first, since settled() could otherwise return before the
        // ban has begun.
        QVERIFY(QTest::qWaitFor([&] { return countRequests(*service, QStringLiteral("/api/v1/admin/users/%1/ban").arg(shrike)) == 1; }, waitMs));
        QVERIFY(settled());
        const auto bans = requestsWhere(*service, [](const devservice::JournalEntry& e) { return e.path.endsWith(QLatin1String("/ban")); });
        // The reason may be left out or sent as null; the three blanks themselves must not arrive.
        QVERIFY2(!bans.first().body.contains("reason") || bans.first().body.contains("\"reason\":null"), bans.first().body.constData());
        QVERIFY(QTest::qWaitFor([&] { return model.users()->rowCount() > 0; }, waitMs));

        // The operator cannot ban themself: the service refuses, the list stays, a snack bar says so.
        const qsizetype before = state().users.size();
        model.ban(userId("raven"), QStringLiteral("test"));
        QVERIFY(QTest::qWaitFor([&] { return state().usersError.has_value(); }, waitMs));
        QCOMPARE(state().users.size(), before);
        // The snack bar text has to carry the status code of the refusal. On a timeout the message
        // prints both the snack bar text and the stored error.
        QVERIFY2(QTest::qWaitFor([&] { return ViewRoutines::instance()->snackBars()->text().contains(QLatin1String("409")); }, waitMs),
                 qPrintable(ViewRoutines::instance()->snackBars()->text() + QLatin1String(" / ") + state().usersError.value_or(QString())));
    }

    void theSessionsDialogFetchesOnceAndAfreshAfterARevoke()
    {
        const QString demo = userId("demo");
        const int held = int(service->world().part<devservice::AccountData>().sessionsOf(demo).size());
        // At least two sessions are needed so that one remains after the single revoke. With 2
        // held, the dialog then shows 1 row and stays on "table" instead of turning "empty".
        QVERIFY(held >= 2);
        const QString path = QStringLiteral("/api/v1/admin/users/%1/sessions").arg(demo);
        {
            // The inner scope destroys the first dialog before the second one opens, so what the
            // second shows cannot come from the first model.
            UserSessionsModel dialog;
            dialog.setContainer(&raven->c());
            dialog.setUserId(demo);
            dialog.attach();
            QVERIFY(QTest::qWaitFor([&] { return dialog.phase() == QLatin1String("table"); }, waitMs));
            QCOMPARE(dialog.sessions()->rowCount(), held);
        }
        UserSessionsModel again;
        again.setContainer(&raven->c());
        again.setUserId(demo);
        again.attach();
        // Checked without any wait: the rows must be there as soon as the dialog attaches.
        QCOMPARE(again.phase(), QStringLiteral("table"));
        // Gives an unwanted second fetch time to reach the journal before the count is taken.
        QTest::qWait(50);
        QCOMPARE(countRequests(*service, path, "GET"), 1);

        const QString first = again.sessions()->get(0, QStringLiteral("sessionId")).toString();
        again.revoke(first);
        // The phase is already "table" from the earlier rows, so the second GET is what shows that
        // a refetch took place.
        QVERIFY(QTest::qWaitFor([&] { return countRequests(*service, path, "GET") == 2 && again.phase() == QLatin1String("table"); }, waitMs));
        QCOMPARE(again.sessions()->rowCount(), held - 1);
        QCOMPARE(countRequests(*service, path + QLatin1Char('/') + first, "DELETE"), 1);

        again.revokeAll();
        QVERIFY(QTest::qWaitFor([&] { return countRequests(*service, path, "GET") == 3 && again.phase() == QLatin1String("empty"); }, waitMs));
    }

    void aFailedFetchWaitsForRetryAndDoesNotLockOutAnotherAccount()
    {
        const QString demo = userId("demo");
        const QString shrike = userId("shrike");
        const QString path = QStringLiteral("/api/v1/admin/users/%1/sessions").arg(demo);
        // The path is the route pattern, which fits every account. The demo dialog therefore has
        // to fetch first and use up the scripted 500 before the other dialog opens.
        scriptAnswer(*service, "GET", QStringLiteral("/api/v1/admin/users/:userId/sessions"), answerJson(R"({"message":"boom"})", 500));
        UserSessionsModel dialog;
        dialog.setContainer(&raven->c());
        dialog.setUserId(demo);
        dialog.attach();
        QVERIFY(QTest::qWaitFor([&] { return dialog.phase() == QLatin1String("failed"); }, waitMs));
        QVERIFY(!dialog.error().isEmpty());
        // Leaves time for an automatic retry to show up; the count must still be 1.
        QTest::qWait(100);
        QCOMPARE(countRequests(*service, path, "GET"), 1);

        // The shared failure text does not show in another account's dialog.
        UserSessionsModel other;
        other.setContainer(&raven->c());
        other.setUserId(shrike);
        other.attach();
        // Either phase will do, as the point is that the fetch succeeds, however many sessions
        // this account has.
        QVERIFY(QTest::qWaitFor([&] { return other.phase() == QLatin1String("empty") || other.phase() == QLatin1String("table"); }, waitMs));

        dialog.retry();
        QVERIFY(QTest::qWaitFor([&] { return dialog.phase() == QLatin1String("table"); }, waitMs));
        // Counts demo's path alone, so the other account's fetch is not included: one failed
        // request plus one from the retry.
        QCOMPARE(countRequests(*service, path, "GET"), 2);
    }

    void sessionTexts_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << "Berlin" << "DE" << "Berlin, DE";
        QTest::newRow("city only") << "Berlin" << QString() << "Berlin";
        // An empty but non-null string, unlike the QString() in the row above. It reaches the
        // model as a present, empty country and must not leave a trailing comma.
        QTest::newRow("empty country") << "Berlin" << "" << "Berlin";
        QTest::newRow("country only") << QString() << "DE" << "DE";
        QTest::newRow("neither") << QString() << QString() << "—";
    }
    void sessionTexts()
    {
        QFETCH(QString, city);
        QFETCH(QString, country);
        QFETCH(QString, text);
        // Test columns hold plain strings, so a null QString stands for a missing value and
        // becomes nullopt, while "" stays a value.
        auto opt = [](const QString& s) { return s.isNull() ? std::nullopt : std::optional<QString>(s); };
        QCOMPARE(UserSessionsModel::locationText(opt(city), opt(country)), text);
    }
};

QTEST_MAIN(UsersTabTest)
#include "UsersTabTest.moc"
