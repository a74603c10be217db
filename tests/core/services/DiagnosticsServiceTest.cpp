// The three diagnostics calls against the local service: what an operator gets, and the
// refusal of anyone else reaching the caller as the transport's failure.

#include "core/services/DiagnosticsService.h"
#include "core/api/Transport.h"
#include "core/diagnostics/StackTrace.h"
#include "support/DevServiceFixture.h"
#include "support/SignedInApi.h"
#include "support/TaskRunner.h"

#include <QTest>

using namespace ch;
using namespace ch::test;

class DiagnosticsServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    std::unique_ptr<SignedInApi> signedIn;
    std::unique_ptr<DiagnosticsService> diagnostics;

private slots:
    void init()
    {
        // Each object is built on the one before: the sign-in needs the running service, and the
        // client needs the service's address and the container of the sign-in.
        service = std::make_unique<DevServiceFixture>();
        signedIn = std::make_unique<SignedInApi>(*service);
        diagnostics = std::make_unique<DiagnosticsService>(HttpClientFactory::create(service->globalUrl(), *signedIn->container));
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so that nothing outlives what it was built
        // on.
        diagnostics.reset();
        signedIn.reset();
        service.reset();
    }

    void anOperatorGetsTheThreeAnswers()
    {
        // The flag is changed on the service's own user after the sign-in, and the calls below are
        // answered by its new value without signing in again.
        signedIn->user->isAdmin = true;
        const auto health = runToEnd(diagnostics->getHealthDetailed());
        QVERIFY2(health.ok(), qPrintable(describeException(health.error).text()));
        QCOMPARE(health.value->status(), QStringLiteral("ok"));
        QVERIFY(health.value->components().contains(QStringLiteral("rest")));

        const auto selfTest = runToEnd(diagnostics->runSelfTest());
        QVERIFY2(selfTest.ok(), qPrintable(describeException(selfTest.error).text()));
        QVERIFY(selfTest.value->success());
        QVERIFY(!selfTest.value->results().isEmpty());
        QVERIFY(selfTest.value->datastore());

        const auto config = runToEnd(diagnostics->getConfig());
        QVERIFY2(config.ok(), qPrintable(describeException(config.error).text()));
        QVERIFY(config.value->config().contains(QStringLiteral("community_servers")));
    }

    void othersAreRefused()
    {
        signedIn->user->isAdmin = false;
        const auto outcome = runToEnd(diagnostics->getConfig());
        // The result is empty when the call succeeded or failed with another type. QVERIFY leaves
        // the test in that case, so the status below is read only from a real transport failure.
        const auto failure = outcome.errorAs<TransportFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->status(), 403);
    }
};

QTEST_GUILESS_MAIN(DiagnosticsServiceTest)
#include "DiagnosticsServiceTest.moc"
