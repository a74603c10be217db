// Measures, min and median over the rounds:
// - ring: from an INCOMING_CALL event handed out by the global gateway client to the first frame
//   that shows the incoming-call overlay (goal < 50 ms);
// - connect: from DmCallNotifier::startInDm (a group call, connected at once) to connected on the
//   fake engine, against the call's start round trip plus one fake connect measured on their own
//   (goal: within 1.2 times).
// The goals compare medians; exits non-zero when one is missed.

#include "../SideBySide.h"

#include "core/notifications/FakeClipPlayer.h"
#include "media/FakeMediaEngine.h"
#include "support/ClientHarness.h"

#include "core/media/MediaEngineProvider.h"
#include "core/state/Microtask.h"
#include "devservice/world/DmData.h"
#include "features/calls/CallLinks.h"
#include "features/calls/DmCallNotifier.h"
#include "features/calls/RingControllerNotifier.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "QmlModules.h"

using namespace ch;
using namespace ch::test;

namespace {

// Samples in the order they were taken. median() and print() sort copies, because main relies on
// values.back() being the latest sample. Both need at least one sample.
struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // For an even count this is the upper of the two middle values: with the default 30
        // samples, index 15.
        return sorted[sorted.size() / 2];
    }
    void print(const char* what, const char* unit) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-52s min %9.3f  median %9.3f %s\n", what, sorted.front(), sorted[sorted.size() / 2], unit);
    }
};

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;

    DevServiceFixture service;
    // This must be the same user that signs in below, since the group is chosen by this user's
    // membership.
    const QString demoId = service.world().userByHandle(QStringLiteral("demo"))->userId;
    QString group;
    // Keeps the first group the demo user belongs to; the isEmpty() test stops later matches from
    // replacing it. Both measurements use this group.
    for (const devservice::DmChannelRecord& c : service.world().part<devservice::DmData>().channels())
        if (c.isGroup && c.hasMember(demoId) && group.isEmpty())
            group = c.dmChannelId;
    // One engine serves both the client's calls and the spare room below, so the connect measured
    // alone and the one inside startInDm have the same cost.
    auto engine = std::make_shared<FakeMediaEngine>();
    engine->identityFromToken = true;
    auto ringLog = std::make_shared<PlayerLog>();
    ClientHarness client(service, {overrideWithValue(mediaEngineProvider, std::shared_ptr<media::MediaEngine>(engine)),
                                   overrideWith(ringtonePlayerFactoryProvider, [ringLog](Ref&) -> std::function<std::unique_ptr<ClipPlayer>()> {
                                       return [ringLog] { return std::make_unique<FakeClipPlayer>(ringLog); };
                                   })});
    ProviderContainer& c = client.c();
    // Registers a pointer to a container the harness owns; it is reset at the end of main, before
    // the harness is destroyed.
    ProviderContainer::setApp(&c);
    installDmCalls(c);
    linkDmCalls(c);
    if (!client.signIn(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"))) {
        std::fprintf(stderr, "sign-in failed\n");
        return 1;
    }
    // A finished sign-in does not imply a connected gateway, and the client may still be null,
    // hence the check before its state is read.
    if (!QTest::qWaitFor([&] {
            const auto gateway = c.read(qorGatewayClientProvider);
            return gateway && gateway->state() == GatewayConnectionState::connected;
        }, 10000)) {
        std::fprintf(stderr, "the global gateway did not connect\n");
        return 1;
    }

    // ---- ring: the overlay in a window of its own ----
    QQmlEngine qml;
    qml.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1280, 800);
    QQmlComponent component(&qml);
    component.setData("import QtQuick\nimport CorvidHall.Calls\nItem { anchors.fill: parent; IncomingCallOverlay {} }", QUrl());
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // An item created from a component belongs to no window until it gets a visual parent. This
    // sets no ownership, so main deletes the item itself.
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();
    // The overlay is found by position, as the first child in the QML text above. An item placed
    // before it there would be measured instead.
    QQuickItem* overlay = root->childItems().value(0);
    // Waiting for exposure keeps the window's own first showing out of the first sample.
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    // The main thread arms `looking` for each round; the two handlers below may run on the render
    // thread. `looking` means that no frame with the overlay has been prepared yet, `shows` that
    // one has and awaits its swap.
    std::atomic<bool> looking{false}, shows{false};
    QElapsedTimer clock;
    double shownAt = 0;
    // A direct connection runs this during synchronisation, while the GUI thread is held, so the
    // visibility read here is the one that goes into this frame.
    QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, [&] {
        if (looking && overlay->isVisible()) {
            looking = false;
            shows = true;
        }
    }, Qt::DirectConnection);
    // Only the swap that follows a marked frame sets the time. A frame prepared before the overlay
    // became visible is ignored, and exchange() clears the mark so that later frames do not
    // overwrite the result.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (shows.exchange(false))
            shownAt = msSince(clock);
    }, Qt::DirectConnection);

    RingControllerNotifier& ring = c.read(ringControllerProvider.notifier());
    // Events are put straight into the client's stream, so neither the network nor the service is
    // part of the ring figure.
    EventStream<GatewayEvent>& events = c.read(qorGatewayClientProvider)->events();
    Figures ringMs;
    for (int i = 0; i < rounds; ++i) {
        // Zero means "not drawn yet" to the wait below. The reset and the arming come before the
        // event, otherwise a quickly drawn frame could be missed or an old time accepted.
        shownAt = 0;
        looking = true;
        clock.start();
        // The caller's id changes with every round, so no event equals the one before it.
        events.add(IncomingCallEvent{{}, group, QStringLiteral("someone-%1").arg(i)});
        if (!QTest::qWaitFor([&] { return shownAt > 0; }, 5000)) {
            std::fprintf(stderr, "the overlay was not drawn\n");
            return 1;
        }
        ringMs.add(shownAt);
        // The overlay has to be hidden again before the next round arms `looking`. If it were
        // still visible, the next frame would count at once and the sample would be far too short.
        // The short wait lets the change reach the window.
        runToEnd(ring.answer());
        QTest::qWait(30);
    }
    ringMs.print("incoming call to the overlay's first frame", "ms");

    // ---- connect ----
    DmCallNotifier& calls = c.read(dmCallNotifierProvider.notifier());
    std::shared_ptr<ApiClient> api = c.read(apiClientProvider);
    Figures roundTrip, connect, placed, ratio;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        // The bare request is timed first and the call left again, so that startInDm does not
        // begin with this call still joined.
        runToEnd(api->startCall(group));
        roundTrip.add(msSince(t));
        runToEnd(api->leaveCall(group));

        // A separate room on the shared engine gives the cost of a connect without the notifier
        // around it. It is disconnected before the real call is timed.
        LiveKitVoiceRoom spare(*engine);
        t.restart();
        runToEnd(spare.connect(QStringLiteral("ws://127.0.0.1:1/media"), QStringLiteral("a.b.c")));
        connect.add(msSince(t));
        finish(spare.disconnect());

        // Restarted only after the spare room is gone, so its teardown is not charged to the call.
        t.restart();
        const OutcomeOf<DmCallStartOutcome> outcome = runToEnd(calls.startInDm(group, true));
        const double took = msSince(t);
        // ok() is tested first because the value is dereferenced next. The notifier's state must
        // agree with the outcome, or the time would not be that of a connected call.
        if (!outcome.ok() || *outcome.value != DmCallStartOutcome::connected || calls.state().phase != DmCallPhase::connected) {
            std::fprintf(stderr, "the call did not connect\n");
            return 1;
        }
        placed.add(took);
        // Each call is compared with the baselines of its own round, so a slow spell weighs on
        // both sides. A call of 22 ms against 15 ms and 5 ms gives 1.1. The goal uses the median
        // of these ratios, not a ratio of medians.
        ratio.add(took / (roundTrip.values.back() + connect.values.back()));
        // Leaving and draining the queued microtasks ends this round's work before the next
        // round's clock starts.
        finish(calls.leave());
        drainMicrotasks();
    }
    roundTrip.print("call start round trip", "ms");
    connect.print("fake connect", "ms");
    placed.print("startInDm to connected", "ms");
    ratio.print("connected / (round trip + fake connect)", "x");

    std::printf("load %s\n", chbench::loadAverages().c_str());
    chbench::Goals goals;
    goals.atMost("incoming call to the overlay's first frame (ms)", ringMs.median(), 50);
    goals.atMost("connected / (round trip + fake connect)", ratio.median(), 1.2);
    // Deleted while the QML engine, the window and the app container are all still there, since
    // the overlay's bindings may use them.
    delete root;
    ProviderContainer::setApp(nullptr);
    return goals.exitCode();
}
