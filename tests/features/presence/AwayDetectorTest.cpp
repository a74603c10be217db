// The away detector on the fake clock with a fake idle source: idle after ten
// minutes without input (checked once a minute), back online at the next tick after input, never
// over a status chosen by hand; the window hidden without a system idle time makes the user idle
// at once. Server voice keeping the user online is proven through a real join in the voice
// session test.
#include "app/FeatureWiring.h"
#include "features/presence/AwayDetector.h"
#include "features/presence/PresenceNotifier.h"

#include "core/auth/AuthNotifier.h"
#include "core/services/AppLifecycle.h"
#include "core/state/Clock.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"

#include <QTest>

using namespace ch;
using namespace std::chrono_literals;

class AwayDetectorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ProviderContainer> c;
    bool osSupported = false;
    std::optional<std::chrono::milliseconds> osIdle;

    IdleSource fakeIdle()
    {
        return IdleSource{[this] { return osSupported; }, [this] { return osIdle; }};
    }
    UserStatus own() { return c->read(presenceNotifierProvider).getPresence("me"); }
    void setOwn(UserStatus s)
    {
        c->read(presenceNotifierProvider.notifier()).chooseOwnStatus(s);
        drainMicrotasks();
    }
    std::unique_ptr<AwayDetector> detector()
    {
        auto d = std::make_unique<AwayDetector>(*c, fakeIdle(), clock.get());
        drainMicrotasks();
        return d;
    }

private slots:
    void init()
    {
        clock = std::make_unique<FakeClock>();
        c = std::make_unique<ProviderContainer>(featureWiring({
            overrideWithValue(currentUserIdProvider, std::optional<QString>("me")),
            overrideWithValue(qorGatewayClientProvider, std::shared_ptr<QorGatewayClient>()),
            overrideWithValue(activeCsGatewayClientProvider, std::shared_ptr<CsGatewayClient>()),
        }));
        c->read(presenceNotifierProvider);
        drainMicrotasks();
        osSupported = false;
        osIdle.reset();
    }
    void cleanup()
    {
        c.reset();
        clock.reset();
    }

    void idleAfterTenMinutesOnTheMinuteCheckAndBackAtTheNextTick()
    {
        auto d = detector();
        QCOMPARE(own(), UserStatus::online);
        clock->advance(599s);
        QCOMPARE(own(), UserStatus::online);
        // The check runs every fourth tick (once a minute): 600 s is reached between checks.
        clock->advance(60s);
        QCOMPARE(own(), UserStatus::idle);
        QVERIFY(d->autoIdle());
        d->activity();  // without the system idle time, input restores at once
        QCOMPARE(own(), UserStatus::online);
        QVERIFY(!d->autoIdle());
    }

    void theSystemIdleTimeDecidesWhereItCanBeRead()
    {
        osSupported = true;
        osIdle = 0ms;
        auto d = detector();
        clock->advance(700s);
        QCOMPARE(own(), UserStatus::online);  // the system saw input all along
        osIdle = 650s;
        clock->advance(60s);
        QCOMPARE(own(), UserStatus::idle);
        d->activity();  // window input does not restore by itself here…
        QCOMPARE(own(), UserStatus::idle);
        osIdle = 5s;
        clock->advance(15s);  // …the next tick does
        QCOMPARE(own(), UserStatus::online);
        // A failed read keeps the local value.
        osIdle.reset();
        d->activity();
        clock->advance(60s);
        QCOMPARE(own(), UserStatus::online);
    }

    void aStatusChosenByHandIsNeverChanged()
    {
        setOwn(UserStatus::dnd);
        auto d = detector();
        clock->advance(20min);
        QCOMPARE(own(), UserStatus::dnd);
        QVERIFY(!d->autoIdle());
        // A manual change during the automatic idle is left alone, and idle can come again later.
        setOwn(UserStatus::online);
        clock->advance(11min);
        QCOMPARE(own(), UserStatus::idle);
        setOwn(UserStatus::dnd);
        QVERIFY(!d->autoIdle());
        d->activity();
        clock->advance(1min);
        QCOMPARE(own(), UserStatus::dnd);
        setOwn(UserStatus::online);
        clock->advance(11min);
        QCOMPARE(own(), UserStatus::idle);
        // Idle picked by hand over the automatic one stays idle when the user comes back.
        setOwn(UserStatus::idle);
        QVERIFY(!d->autoIdle());
        d->activity();
        clock->advance(1min);
        QCOMPARE(own(), UserStatus::idle);
        // Another user's status changing is nobody's pick.
        setOwn(UserStatus::online);
        clock->advance(11min);
        c->read(presenceNotifierProvider.notifier()).applyPresence("u2", UserStatus::dnd);
        QVERIFY(d->autoIdle());
        d->activity();
        QCOMPARE(own(), UserStatus::online);
    }

    void hidingTheWindowMakesIdleAtOnceAndResumingRestores()
    {
        auto d = detector();
        c->read(appLifecycleProvider)->notify(Qt::ApplicationHidden);
        QCOMPARE(own(), UserStatus::idle);
        c->read(appLifecycleProvider)->notify(Qt::ApplicationActive);
        QCOMPARE(own(), UserStatus::online);
        // With the system idle time the window's state does not decide.
        osSupported = true;
        osIdle = 0ms;
        auto e = detector();
        d.reset();
        c->read(appLifecycleProvider)->notify(Qt::ApplicationHidden);
        QCOMPARE(own(), UserStatus::online);
    }
};

QTEST_GUILESS_MAIN(AwayDetectorTest)
#include "AwayDetectorTest.moc"
