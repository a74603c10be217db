// The error-report queue and its sender against the local service and a real cache file:
// consent and sign-in, batches of distinct failures, the queue cap, the 120 s timer and the
// lifecycle triggers, the memory fallback when the database fails, and failed uploads that stay
// queued without being reported themselves.

#include "core/database/CacheTestSupport.h"

#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/ClientErrorReporter.h"
#include "core/services/AppLifecycle.h"
#include "core/services/BatteryReports.h"
#include "core/services/DiagnosticsConsent.h"
#include "core/services/ErrorReportSender.h"
#include "core/services/SignInStatus.h"
#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "support/DevServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

using namespace ch;
using namespace ch::test;
using devservice::Fault;
using devservice::Reply;

namespace {

// Used both to set the reply for uploads and to pick them out of the journal, so the two cannot
// drift apart.
const QString uploadPath = QStringLiteral("/api/v1/diagnostics/client-errors");

// A session with a fixed token. It cannot renew the token, so a request that asks for a refresh
// fails instead of quietly going on with another one.
class TestSession final : public AuthSession {
public:
    QString token;
    QString accessToken() const override { return token; }
    QString authStateName() const override { return QStringLiteral("AuthAuthenticated"); }
    QCoro::Task<QString> refreshToken() override
    {
        // The co_return below is never reached, but it makes this function a coroutine. The
        // exception is therefore kept in the task and comes out where the task is awaited, not at
        // the call.
        throw NoRefreshToken();
        co_return QString();
    }
    QCoro::Task<void> logout() override { co_return; }
};

// A sign-in state that the tests change by hand. Setting signedIn directly changes only what
// isSignedIn() answers, while replace() also tells the listeners, which is what can trigger a
// flush.
class FakeSignIn final : public SignInStatus {
public:
    bool isSignedIn() const override { return signedIn; }
    Subscription onStateReplaced(std::function<void(bool)> callback) override
    {
        const int id = nextId++;
        listeners.emplace(id, std::move(callback));
        // Ending the subscription removes just this listener by its id. The lambda holds a plain
        // pointer to this object, which must therefore outlive its subscriptions.
        return Subscription([this, id] { listeners.erase(id); });
    }
    // A replacement of the authentication state.
    void replace(bool nowSignedIn)
    {
        // Set before the callbacks run, so a listener that asks isSignedIn() gets the new state.
        signedIn = nowSignedIn;
        // A callback may subscribe or end a subscription, which would change the map during the
        // loop. The copy prevents that, and a listener removed meanwhile is still called this one
        // time.
        const auto copy = listeners;
        for (const auto& [id, callback] : copy)
            callback(nowSignedIn);
    }

    bool signedIn = false;
    std::map<int, std::function<void(bool)>> listeners;
    int nextId = 0;
};

// Reports 0..n-1; `kind` decides the fingerprint, "n" in the context tells them apart.
ClientError report(int n, const QString& kind = {})
{
    ClientError e;
    e.ts = QStringLiteral("2024-01-01T00:00:00.000Z");
    e.errorType = QStringLiteral("TestError");
    // Without a kind the number is part of the message, so report(2) and report(7) are different
    // failures. With the same kind they differ only in the context and count as the same failure.
    e.message = kind.isEmpty() ? QStringLiteral("failure %1").arg(n) : kind;
    e.context = QJsonObject{{"n", n}};
    return e;
}

} // namespace

// One local service serves the whole run, while the directory, clock, session and container are
// new for each test. Uploads are judged by the service's journal and by the rows left in the cache
// database.
class ErrorReportSenderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeSignIn> signIn;
    std::shared_ptr<TestSession> session;
    std::unique_ptr<ProviderContainer> container;
    // Filled by the handler that init() installs, for the test that checks which errors were
    // reported.
    QList<ReportedError> observed;

    void makeContainer(const QString& databasePath)
    {
        const QString globalUrl = service->globalUrl();
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(appDatabasePathProvider, databasePath),
            overrideWithValue(preferenceStoreProvider,
                              std::make_shared<PreferenceStore>(dir->filePath(QStringLiteral("prefs.ini")))),
            overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session)),
            overrideWithValue(signInStatusProvider, std::shared_ptr<SignInStatus>(signIn)),
            overrideWith(apiClientProvider,
                         [globalUrl](Ref& ref) -> std::shared_ptr<ApiClient> {
                             return std::make_shared<RealApiClient>(ref.container(), [] { return QString(); }, globalUrl);
                         }),
        });
        drainMicrotasks();
    }

    // The first call creates the sender, and with it the subscriptions, the timer and the error
    // sink. Tests that call this without using the result do it for that effect. Later calls
    // return the same sender until its provider is invalidated.
    std::shared_ptr<ErrorReportSender> sender() { return container->read(errorReportSenderProvider); }
    std::shared_ptr<AppDatabase> database() { return container->read(appDatabaseProvider); }
    // Writes through the sender's queue and waits until the row is stored. It also creates the
    // sender if there is none yet, which matters to tests that depend on when it is created.
    void enqueue(int n, const QString& kind = {}) { QVERIFY(valueOf(sender()->queue()->enqueue(report(n, kind)))); }
    int queued() { return valueOf(database()->countClientErrors()); }

    void acceptUploads(int status = 204)
    {
        // Drops the previous reply, so a test can go from refusing to accepting uploads. It also
        // removes replies set for other paths, such as the battery one of an earlier test.
        service->control().clearFaults();
        Fault fault;
        fault.method = "POST";
        fault.path = uploadPath;
        fault.count = -1;
        fault.reply = status == 204 ? Reply::empty(204)
                                    : Reply::error(status, QStringLiteral("Unavailable"), QStringLiteral("unavailable"));
        service->control().injectFault(fault);
    }

    // The "n" of every report of every upload, one list per upload.
    QList<QList<int>> uploads()
    {
        QList<QList<int>> out;
        // The journal holds refused requests too, so an upload answered with 503 counts here like
        // an accepted one.
        for (const auto& entry : service->control().journal()) {
            if (entry.path != uploadPath || entry.method != "POST")
                continue;
            QList<int> ns;
            for (const QJsonValue& event : QJsonDocument::fromJson(entry.body).object().value("events").toArray())
                ns << event.toObject().value("context").toObject().value("n").toInt();
            out << ns;
        }
        return out;
    }

    // The end is not included: range(20, 25) gives 20 to 24.
    static QList<int> range(int from, int to)
    {
        QList<int> out;
        for (int i = from; i < to; ++i)
            out << i;
        return out;
    }

    // Waits until the flush has ended, so the checks after it can compare directly. Flushes
    // started by a trigger are not awaited, and their checks poll with QTRY_COMPARE instead.
    void flushNow() { succeed(sender()->flush()); }

private slots:
    void initTestCase()
    {
        service = std::make_unique<DevServiceFixture>();
        // init() signs this user in before each test and takes the pointer as given.
        QVERIFY(service->demoUser());
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<FakeClock>();
        signIn = std::make_shared<FakeSignIn>();
        session = std::make_shared<TestSession>();
        // The token alone does not make the app signed in: signIn starts as signed out, and each
        // test decides when that changes.
        session->token = service->signIn(service->demoUser()->userId).accessToken;
        observed.clear();
        setClientErrorHandler([this](const ReportedError& r) { observed << r; });
        acceptUploads();
        // The service and its journal outlive a test, so without this the uploads of earlier tests
        // would be counted again.
        service->control().clearJournal();
        makeContainer(dir->filePath(QStringLiteral("cache.sqlite")));
    }

    void cleanup()
    {
        // The container goes first, because the sender in it has a timer on the fake clock and
        // uses the global sinks.
        container.reset();
        // The handler captures this test object and writes to observed, so it is removed from the
        // global state after each test.
        setClientErrorHandler({});
        resetClientErrorSink();
        unsetBatterySink();
        // Gives the real clock back before init() makes the next fake one, so two fake clocks
        // never overlap.
        clock.reset();
    }

    void withoutConsentNothingIsSentButReportsStayQueued()
    {
        run(container->read(diagnosticsConsentProvider.notifier()).setConsent(false));
        // Signed in from here on, so the missing consent is the only thing that holds the reports
        // back.
        signIn->replace(true);
        for (int i = 0; i < 3; ++i)
            enqueue(i);
        flushNow();
        QVERIFY(uploads().isEmpty());
        QCOMPARE(queued(), 3);
        run(container->read(diagnosticsConsentProvider.notifier()).setConsent(true));
        flushNow();
        QCOMPARE(uploads(), (QList<QList<int>>{{0, 1, 2}}));
        QCOMPARE(queued(), 0);
    }

    void signedOutNothingIsSentAndSigningInFlushes()
    {
        // The sender has to exist before the sign-in, because it hears about it through its
        // subscription.
        sender();
        enqueue(0);
        enqueue(1);
        flushNow();
        QVERIFY(uploads().isEmpty());
        signIn->replace(true);
        QTRY_COMPARE(uploads(), (QList<QList<int>>{{0, 1}}));
        QTRY_COMPARE(queued(), 0);
        // Another signed-in state (a profile update) flushes again.
        enqueue(2);
        // The state was already signed in, so what triggers this flush is the replacement itself
        // and not a change from signed out to signed in.
        signIn->replace(true);
        QTRY_COMPARE(uploads().size(), 2);
        QCOMPARE(uploads().last(), QList<int>{2});
    }

    void aBatchSendsEachFailureOnce()
    {
        signIn->signedIn = true;
        // 25 reports; 3 of the first 20 share one fingerprint.
        for (int i = 0; i < 25; ++i)
            enqueue(i, (i == 2 || i == 7 || i == 11) ? QStringLiteral("same failure") : QString());
        flushNow();
        // A batch takes 20 rows, 0 to 19. Row 2 is sent for the three equal failures and rows 7
        // and 11 are left out, which makes 18 events.
        QList<int> first = range(0, 20);
        first.removeOne(7);
        first.removeOne(11);
        QCOMPARE(uploads(), QList<QList<int>>{first});
        // Rows 7 and 11 leave the queue together with the 18 that were sent, so 25 - 20 = 5
        // remain. Otherwise the same failure would go out again with the next batch.
        QCOMPARE(queued(), 5);
        flushNow();
        QCOMPARE(uploads().size(), 2);
        QCOMPARE(uploads().last(), range(20, 25));
        QCOMPARE(queued(), 0);
    }

    void theQueueKeepsTheNewest200()
    {
        for (int i = 0; i < 250; ++i)
            enqueue(i);
        QCOMPARE(queued(), 200);
        const QList<ClientErrorQueueData> oldest = valueOf(database()->oldestClientErrors(1));
        // Of the reports 0 to 249 the first 50 were pushed out, so the oldest one left is number
        // 50.
        QCOMPARE(ClientError::fromJsonString(oldest[0].payload().toUtf8())->context->value("n").toInt(), 50);
    }

    void aFlushRunsEvery120Seconds()
    {
        signIn->signedIn = true;
        sender();
        enqueue(0);
        clock->advance(std::chrono::seconds(119));
        drainMicrotasks();
        // The fake clock decides when a flush starts, but the request itself takes real time. The
        // wait gives an upload that started too early the chance to reach the journal.
        QTest::qWait(50);
        QVERIFY(uploads().isEmpty());
        // 119 + 1 = 120 seconds since the sender was created.
        clock->advance(std::chrono::seconds(1));
        QTRY_COMPARE(uploads(), (QList<QList<int>>{{0}}));
        QTRY_COMPARE(queued(), 0);
    }

    void lifecycleChangesFlush_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("resumed") << int(Qt::ApplicationActive);
        QTest::newRow("inactive") << int(Qt::ApplicationInactive);
        QTest::newRow("hidden") << int(Qt::ApplicationHidden);
    }
    void lifecycleChangesFlush()
    {
        QFETCH(int, state);
        signIn->signedIn = true;
        sender();
        enqueue(0);
        // The lifecycle object is told directly, so the test needs no window and no real change of
        // the application state.
        container->read(appLifecycleProvider)->notify(Qt::ApplicationState(state));
        QTRY_COMPARE(uploads(), (QList<QList<int>>{{0}}));
    }

    void alreadySignedInFlushesAtOnce()
    {
        signIn->signedIn = true;
        {
            auto db = database();
            // The row is written through a separate repository, because enqueue() would create the
            // sender before there is anything to send.
            valueOf(ClientErrorQueueRepository(db).enqueue(report(4)));
        }
        sender();
        QTRY_COMPARE(uploads(), (QList<QList<int>>{{4}}));
    }

    void reportsCollectInMemoryWhenTheDatabaseFails()
    {
        // An ordinary file stands where the database path needs a directory, so the database
        // cannot be opened.
        QFile blocker(dir->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        container.reset();
        makeContainer(dir->filePath(QStringLiteral("blocker/cache.sqlite")));
        auto s = sender();
        // submit() returns nothing to wait for. Each report is first tried on the database and
        // goes to the memory list when that fails.
        for (int i = 0; i < 60; ++i)
            s->submit(report(i));
        // Every attempt fails in order; the last one in means all are done.
        QTRY_VERIFY(!s->fallback().isEmpty() && s->fallback().last().context->value("n").toInt() == 59);
        QCOMPARE(s->fallback().size(), 50);
        // The list holds 50 reports and drops the oldest: of 0 to 59, the reports 0 to 9 are gone.
        QCOMPARE(s->fallback().first().context->value("n").toInt(), 10);
        signIn->signedIn = true;
        flushNow();
        // All 50 go out in one upload, so the limit of 20 for rows from the database does not
        // apply to the memory list.
        QCOMPARE(uploads(), QList<QList<int>>{range(10, 60)});
        QVERIFY(s->fallback().isEmpty());
    }

    void aFailedUploadStaysQueuedAndIsNotReported()
    {
        acceptUploads(503);
        signIn->signedIn = true;
        enqueue(0);
        enqueue(1);
        flushNow();
        // The request did reach the service, so the two reports are still queued because of its
        // answer and not because nothing was sent.
        QCOMPARE(uploads().size(), 1);
        QCOMPARE(queued(), 2);
        // A report about a failed upload would itself be queued and uploaded, and would add
        // another one with each failure. Only the path is checked, so other errors may be
        // observed.
        for (const ReportedError& r : std::as_const(observed))
            QVERIFY2(!r.contextData.value(QStringLiteral("path")).toString().contains(QLatin1String("client-errors")),
                     qPrintable(r.message));
        // The next trigger sends the same batch.
        acceptUploads();
        flushNow();
        QCOMPARE(uploads().size(), 2);
        QCOMPARE(uploads().last(), (QList<int>{0, 1}));
        QCOMPARE(queued(), 0);
    }

    void aFailedUploadKeepsTheMemoryFallback()
    {
        acceptUploads(503);
        signIn->signedIn = true;
        auto s = sender();
        // A flush that is asked for while another runs returns without sending, so flushNow()
        // below would do nothing if the first one were still going.
        QTRY_VERIFY(!s->isFlushing());  // the flush at creation had nothing to send
        // Puts the report straight into the memory list although the database works here, which
        // leaves the upload as the only thing that fails.
        s->bufferFallback(report(7));
        flushNow();
        QCOMPARE(s->fallback().size(), 1);
        acceptUploads();
        flushNow();
        QVERIFY(s->fallback().isEmpty());
        QCOMPARE(uploads().last(), QList<int>{7});
    }

    void anUnreadableRowDoesNotBlockTheQueue()
    {
        signIn->signedIn = true;
        // Inserted past the queue, with a payload that is not valid JSON and cannot be turned back
        // into a report.
        valueOf(database()->insertClientError(ClientErrorQueueCompanion::insert(1, QStringLiteral("x"), QStringLiteral("{broken"))));
        enqueue(1);
        enqueue(2);
        flushNow();
        QCOMPARE(uploads(), (QList<QList<int>>{{1, 2}}));
        // The broken row is removed with the batch. If it stayed, it would be the oldest row of
        // every later batch.
        QCOMPARE(queued(), 0);
    }

    void oneFlushAtATime()
    {
        signIn->signedIn = true;
        auto s = sender();
        QTRY_VERIFY(!s->isFlushing());  // the flush at creation had nothing to send
        service->control().clearJournal();
        enqueue(0);
        // The task is not awaited, so the flush is still under way when the next lines run.
        auto first = s->flush();
        QVERIFY(s->isFlushing());
        // The second call ends without an upload of its own, and the journal below shows just the
        // one from the first flush.
        succeed(s->flush());  // returns at once
        QTRY_VERIFY(!s->isFlushing());
        QCOMPARE(uploads(), (QList<QList<int>>{{0}}));
    }

    void reportsFromAnotherThreadAreQueuedOnTheSendersThread()
    {
        auto s = sender();
        std::unique_ptr<QThread> thread(QThread::create([s] {
            s->submit(report(1));
            s->submit(report(2));
        }));
        thread->start();
        // Waiting blocks the event loop of this thread, so submit() must return without an answer
        // from it. The rows are written only once QTRY_COMPARE below lets the events run.
        QVERIFY(thread->wait(5000));
        QTRY_COMPARE(queued(), 2);
    }

    void batteryReportsFollowConsentAndSignIn_data()
    {
        QTest::addColumn<bool>("consent");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("posted");
        QTest::newRow("consent and signed in") << true << true << 1;
        QTest::newRow("no consent") << false << true << 0;
        QTest::newRow("signed out") << true << false << 0;
    }
    void batteryReportsFollowConsentAndSignIn()
    {
        QFETCH(bool, consent);
        QFETCH(bool, signedIn);
        QFETCH(int, posted);
        const QString batteryPath = QStringLiteral("/api/v1/diagnostics/battery");
        Fault fault;
        fault.method = "POST";
        fault.path = batteryPath;
        fault.count = -1;
        fault.reply = Reply::empty(204);
        service->control().injectFault(fault);
        run(container->read(diagnosticsConsentProvider.notifier()).setConsent(consent));
        signIn->signedIn = signedIn;
        // Reading the provider creates the battery sender, which installs the sink.
        container->read(batteryReportSenderProvider);
        QVERIFY(hasBatterySink());
        submitBatteryReport(QJsonObject{{"level", 0.5}});
        const auto posts = [&] {
            QList<QJsonObject> bodies;
            for (const auto& entry : service->control().journal())
                if (entry.path == batteryPath)
                    bodies << QJsonDocument::fromJson(entry.body).object();
            return bodies;
        };
        if (posted) {
            QTRY_COMPARE(posts().size(), 1);
            QCOMPARE(posts().first(), (QJsonObject{{"level", 0.5}}));
        } else {
            // There is no event that tells that nothing will be sent, so the check allows a
            // wrongly sent report some time to arrive.
            QTest::qWait(100);
            QVERIFY(posts().isEmpty());
        }
        // Invalidating disposes the battery sender, which has to take its sink away with it.
        container->invalidate(batteryReportSenderProvider);
        QVERIFY(!hasBatterySink());
    }

    void theSinkQueuesReportsWhileTheSenderLives()
    {
        // With no sink installed, a reported error is kept in the pending list.
        resetClientErrorSink();
        reportClientError(QStringLiteral("before the sender"), QString(), QStringLiteral("test"));
        QCOMPARE(pendingClientErrors().size(), 1);
        auto s = sender();  // installs the sink, which takes the pending report
        QVERIFY(pendingClientErrors().isEmpty());
        reportClientError(QStringLiteral("with the sender"), QString(), QStringLiteral("test"));
        // The two are the report that was pending before the sender came and the one made while it
        // lived.
        QTRY_COMPARE(queued(), 2);
        container->invalidate(errorReportSenderProvider);
        QVERIFY(s->isDisposed());
        // The sink went with the sender, so this report is pending again and does not reach the
        // disposed sender.
        reportClientError(QStringLiteral("after the sender"), QString(), QStringLiteral("test"));
        QCOMPARE(pendingClientErrors().size(), 1);
    }

    void theSenderIsRebuiltWithTheDatabase()
    {
        auto first = sender();
        // The sender was built on this database, so invalidating the database disposes the sender
        // as well.
        container->invalidate(appDatabaseProvider);
        auto second = sender();
        // The test still holds the old sender, so the new one cannot have been given the same
        // address and the comparison means something.
        QVERIFY(first != second);
        QVERIFY(first->isDisposed());
        // The new queue must write to the database that is current now, not to the one the first
        // sender had.
        QCOMPARE(second->queue()->database(), database());
        signIn->signedIn = true;
        enqueue(3);
        flushNow();
        QCOMPARE(uploads(), (QList<QList<int>>{{3}}));
        QVERIFY(first->isDisposed());
    }

private:
    static void run(QCoro::Task<void> task) { succeed(std::move(task)); }
};

QTEST_GUILESS_MAIN(ErrorReportSenderTest)
#include "ErrorReportSenderTest.moc"
