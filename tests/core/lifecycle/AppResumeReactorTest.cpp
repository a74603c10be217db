/*
 * Checks what a return to the foreground sets off: which steps run, in which order, and how often.
 * The first test runs the resume coroutine to its end with lambdas that record their names; the
 * other two count the callbacks of a live reactor. In those two the time comes from a FakeClock
 * that is not passed to the reactor, so it is created first and moved by hand.
 */
#include <QtTest>

#include "core/auth/AuthNotifier.h"
#include "core/lifecycle/AppResumeReactor.h"
#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "support/TaskRunner.h"

using namespace ch;
using namespace ch::test;

namespace {

User someone()
{
    return User(QStringLiteral("u1"), QStringLiteral("one"), QStringLiteral("One"));
}

} // namespace

class AppResumeReactorTest : public QObject {
    Q_OBJECT

private slots:
    void reactsOnlyWhenSignedIn_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("revalidationFails");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("signed in: revalidate, then the global client, then each server")
            << true << false << QStringList{"revalidate", "global", "cs1", "cs2"};
        QTest::newRow("a failing revalidation still reconnects")
            << true << true << QStringList{"revalidate", "global", "cs1", "cs2"};
        QTest::newRow("signed out: nothing") << false << false << QStringList{};
    }

    void reactsOnlyWhenSignedIn()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, revalidationFails);
        QStringList calls;
        ResumeTargets targets;
        targets.reconnectGlobal = [&] { calls << "global"; };
        targets.reconnectCommunity = {[&] { calls << "cs1"; }, [&] { calls << "cs2"; }};
        auto revalidate = [&]() -> QCoro::Task<void> {
            calls << "revalidate";
            // The row with this throw expects the same list as the row without it, so the error
            // must not stop the reconnects that follow.
            if (revalidationFails)
                throw std::runtime_error("refresh refused");
            co_return;
        };
        const AuthState state = signedIn ? AuthState(AuthAuthenticated{someone(), QString()}) : AuthState(AuthUnauthenticated{});
        QVERIFY(!finish(AppResumeReactor::handleResumeWith(state, std::move(targets), revalidate)));
        // The local list holds the actual calls, so the expected one is not fetched under the same
        // name; QTEST reads it from the column.
        QTEST(calls, "calls");
    }

    void returnsWithinTwoSecondsAreOne()
    {
        FakeClock clock;
        ProviderContainer container;
        int reactions = 0;
        AppResumeReactor reactor(container, [&] { ++reactions; });
        reactor.returnedToForeground();
        QCOMPARE(reactions, 1);
        clock.advance(std::chrono::milliseconds(1500));
        reactor.returnedToForeground();
        QCOMPARE(reactions, 1);
        // Now 2000 ms after the first reaction but only 500 ms after the ignored return. That this
        // one counts shows that an ignored return does not restart the window, and that exactly
        // two seconds is enough.
        clock.advance(std::chrono::milliseconds(500));
        reactor.returnedToForeground();
        QCOMPARE(reactions, 2);
        // A return while signed out (as here) still counts for the window.
        clock.advance(std::chrono::milliseconds(1999));
        reactor.returnedToForeground();
        QCOMPARE(reactions, 2);
        drainMicrotasks();
    }

    void showingAHiddenWindowIsAReturnButFocusIsNot()
    {
        FakeClock clock;
        ProviderContainer container;
        int reactions = 0;
        AppResumeReactor reactor(container, [&] { ++reactions; });
        QQuickWindow window;
        reactor.setWindow(&window);
        window.show();  // hidden → shown
        QTRY_COMPARE(reactions, 1);
        // Moves past the two-second window. Without this step a reaction to focus would be
        // swallowed as a repeat and the check below would prove nothing.
        clock.advance(std::chrono::seconds(5));
        window.requestActivate();
        QTest::qWait(50);
        QCOMPARE(reactions, 1);
        window.hide();
        window.show();
        QTRY_COMPARE(reactions, 2);
    }
};

QTEST_MAIN(AppResumeReactorTest)
#include "AppResumeReactorTest.moc"
