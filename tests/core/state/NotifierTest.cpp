#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "core/state/Clock.h"
#include "core/state/EventStream.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

using namespace std::chrono_literals;

struct CountState {
    int value = 0;
    bool operator==(const CountState&) const = default;
};

// A concrete notifier with Q_OBJECT on a class deriving from the template base.
class CountNotifier : public ch::Notifier<CountState> {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY changed)
public:
    CountNotifier() : Notifier(CountState{}) {}
    explicit CountNotifier(ch::Ref& ref) : Notifier(CountState{})
    {
        ref.onDispose([this] { disposedWhenCallbackRan = isDisposed(); });
    }
    int value() const { return state().value; }
    void set(int v)
    {
        setState(CountState{v});
        changedDuringSet = changedCount;
    }
    Q_INVOKABLE void increment() { updateState([](const CountState& s) { return CountState{s.value + 1}; }); }

    int changedCount = 0;
    int changedDuringSet = -1;
    bool disposedWhenCallbackRan = false;
};

inline const ch::NotifierProvider<CountNotifier> countProvider{
    "countProvider", [](ch::Ref& ref) { return std::make_unique<CountNotifier>(ref); }};

class NotifierTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ch::drainMicrotasks(); }

    void isAQObjectWithItsOwnMetaObject()
    {
        CountNotifier n;
        QCOMPARE(n.metaObject()->className(), "CountNotifier");
        QVERIFY(qobject_cast<ch::NotifierBase*>(&n));
        QVERIFY(n.metaObject()->indexOfProperty("value") >= 0);
        QVERIFY(n.metaObject()->indexOfMethod("increment()") >= 0);
    }

    // changed() comes after the operation, once for several replacements in one step, and also
    // for a replacement by an equal value.
    void changedIsEmittedAfterTheStepForEveryReplacement_data()
    {
        QTest::addColumn<QList<int>>("valuesInOneStep");
        QTest::addColumn<int>("finalValue");
        QTest::newRow("one replacement") << QList<int>{5} << 5;
        QTest::newRow("equal value") << QList<int>{0} << 0;
        QTest::newRow("three in one step") << QList<int>{1, 2, 3} << 3;
    }
    void changedIsEmittedAfterTheStepForEveryReplacement()
    {
        QFETCH(QList<int>, valuesInOneStep);
        QFETCH(int, finalValue);
        CountNotifier n;
        connect(&n, &ch::NotifierBase::changed, &n, [&n] { ++n.changedCount; });
        for (int v : valuesInOneStep)
            n.set(v);
        QCOMPARE(n.changedDuringSet, 0);
        QCOMPARE(n.value(), finalValue);  // the notifier itself sees its state at once
        QCOMPARE(n.changedCount, 0);
        ch::drainMicrotasks();
        QCOMPARE(n.changedCount, 1);

        n.set(finalValue);  // the same value again is still a replacement
        ch::drainMicrotasks();
        QCOMPARE(n.changedCount, 2);
    }

    // A QML binding on a property whose NOTIFY is the inherited changed() follows the state,
    // after the step.
    void qmlBindingFollowsTheState()
    {
        CountNotifier n;
        QQmlEngine engine;
        engine.rootContext()->setContextProperty("source", &n);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { property int mirror: source.value }", QUrl());
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        n.set(3);
        QCOMPARE(item->property("mirror").toInt(), 0);
        ch::drainMicrotasks();
        QCOMPARE(item->property("mirror").toInt(), 3);
        QMetaObject::invokeMethod(&n, "increment");
        ch::drainMicrotasks();
        QCOMPARE(item->property("mirror").toInt(), 4);
    }

    void aliveTokenEndsWithTheNotifier()
    {
        ch::AliveToken token;
        QVERIFY(!token);
        {
            CountNotifier n;
            token = n.aliveToken();
            QVERIFY(token);
        }
        QVERIFY(!token);
    }

    // Disposal by the container: flag and token first, then the dispose callbacks; owned
    // subscriptions and the notifier's timers end at once, before the object is deleted.
    void disposalStopsWhatTheNotifierOwns()
    {
        ch::FakeClock clock;
        ch::EventStream<int> events;
        ch::ProviderContainer container;
        CountNotifier& n = container.read(countProvider.notifier());
        QPointer<CountNotifier> guard(&n);
        int ticks = 0;
        int heard = 0;
        clock.periodic(1s, &n, [&] { ++ticks; });
        auto* qtimer = new QTimer(&n);
        qtimer->start(1h);
        n.own(events.listen([&](int) { ++heard; }));
        const ch::AliveToken token = n.aliveToken();
        QSignalSpy disposedSpy(&n, &ch::NotifierBase::disposed);

        events.add(1);
        container.invalidate(countProvider);
        ch::drainMicrotasks();

        QVERIFY(guard);  // still there: deletion waits for the event loop
        QVERIFY(n.isDisposed());
        QVERIFY(n.disposedWhenCallbackRan);
        QVERIFY(!token);
        QCOMPARE(disposedSpy.count(), 1);
        QCOMPARE(heard, 0);
        QVERIFY(!qtimer->isActive());
        clock.advance(5s);
        QCOMPARE(ticks, 0);

        n.set(9);  // ignored after disposal
        QCOMPARE(n.value(), 0);
        QCOMPARE(container.read(countProvider).value, 0);
        QVERIFY(&container.read(countProvider.notifier()) != guard.data());

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

QTEST_GUILESS_MAIN(NotifierTest)
#include "NotifierTest.moc"
