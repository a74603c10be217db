// Coroutines and async values: results that arrive after disposal are dropped.
#include <QCoroSignal>
#include <QtTest>

#include "core/state/FutureProvider.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

#include <stdexcept>

// Stands for a network reply: the test decides when (and with what) it finishes.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened(int value);
};

namespace {
struct Log {
    Gate* gate = nullptr;
    Gate* laterGate = nullptr;  // when set, builds after the first of idProvider wait on it
    int loaderBuilds = 0;
    int dropped = 0;
    int futureBuilds = 0;
};
Log g;
} // namespace

// The usual notifier pattern: initial state at once, first load as a microtask, publish only
// while still current.
class LoaderNotifier : public ch::Notifier<int> {
    Q_OBJECT
public:
    explicit LoaderNotifier(ch::Ref&) : Notifier(-1)
    {
        ++g.loaderBuilds;
        ch::scheduleMicrotask([this, alive = aliveToken()] {
            if (alive)
                load();
        });
    }

private:
    QCoro::Task<> load()
    {
        const ch::AliveToken alive = aliveToken();
        const int value = co_await qCoro(g.gate, &Gate::opened);
        if (!alive) {
            ++g.dropped;  // `this` may be gone: touch nothing of it
            co_return;
        }
        setState(value);
    }
};

namespace {

const ch::NotifierProvider<LoaderNotifier> loaderProvider{
    "loaderProvider", [](ch::Ref& ref) { return std::make_unique<LoaderNotifier>(ref); }};

const ch::FutureProvider<QString> idProvider{"idProvider", [](ch::Ref&) -> QCoro::Task<QString> {
                                                 const int build = ++g.futureBuilds;
                                                 Gate* gate = build > 1 && g.laterGate ? g.laterGate : g.gate;
                                                 const int v = co_await qCoro(gate, &Gate::opened);
                                                 if (v < 0)
                                                     throw std::runtime_error("store unreadable");
                                                 co_return QString::number(v);
                                             }};

const ch::FutureProvider<int> readyProvider{"readyProvider", [](ch::Ref&) -> QCoro::Task<int> { co_return 3; }};

const ch::FutureFamily<QString, QString> permissionsProvider{
    "permissionsProvider", [](ch::Ref&, const QString& serverId) -> QCoro::Task<QString> {
        const int v = co_await qCoro(g.gate, &Gate::opened);
        co_return serverId + ":" + QString::number(v);
    }};

QString kind(const ch::AsyncValue<QString>& v)
{
    if (v.isLoading())
        return QStringLiteral("loading");
    return v.hasError() ? QStringLiteral("error:") + v.errorMessage() : QStringLiteral("data:") + v.value();
}

} // namespace

class ProviderAsyncTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        g = Log{};
        g.gate = &gate_;
    }
    void cleanup() { ch::drainMicrotasks(); }

    void notifierLoadPublishesWhileCurrent()
    {
        ch::ProviderContainer c;
        QCOMPARE(c.read(loaderProvider), -1);
        ch::drainMicrotasks();
        open(7);
        QCOMPARE(c.read(loaderProvider), 7);
    }

    // The load resumes after its notifier was disposed and deleted: the result is dropped and
    // nothing of the old notifier is touched; the new instance loads on its own.
    void lateResultAfterDisposalIsDropped()
    {
        ch::ProviderContainer c;
        QPointer<LoaderNotifier> old = &c.read(loaderProvider.notifier());
        ch::drainMicrotasks();  // the first load is waiting now
        c.invalidate(loaderProvider);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());

        QCOMPARE(c.read(loaderProvider), -1);  // a new instance
        ch::drainMicrotasks();
        open(8);
        QCOMPARE(g.dropped, 1);
        QCOMPARE(g.loaderBuilds, 2);
        QCOMPARE(c.read(loaderProvider), 8);
    }

    void futureGoesFromLoadingToDataOrError_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("data") << 5 << "data:5";
        QTest::newRow("error") << -1 << "error:store unreadable";
    }
    void futureGoesFromLoadingToDataOrError()
    {
        QFETCH(int, reply);
        QFETCH(QString, expected);
        ch::ProviderContainer c;
        QStringList heard;
        auto sub = c.listen(idProvider, [&](const ch::AsyncValue<QString>* prev, const ch::AsyncValue<QString>& next) {
            heard << kind(*prev) + " -> " + kind(next);
        });
        QCOMPARE(kind(c.read(idProvider)), QStringLiteral("loading"));
        open(reply);
        QCOMPARE(kind(c.read(idProvider)), expected);  // readers see it at once
        QVERIFY(heard.isEmpty());                       // listeners after the step
        ch::drainMicrotasks();
        QCOMPARE(heard, QStringList{"loading -> " + expected});
        QCOMPARE(c.read(idProvider).valueOr("none"), reply < 0 ? QStringLiteral("none") : QString::number(reply));
    }

    // The new build finishes first; the old one's later result must not overwrite it.
    void futureRebuiltWhileLoadingDropsTheOldResult()
    {
        Gate later;
        g.laterGate = &later;
        ch::ProviderContainer c;
        QVERIFY(c.read(idProvider).isLoading());
        c.invalidate(idProvider);
        QVERIFY(c.read(idProvider).isLoading());
        QCOMPARE(g.futureBuilds, 2);
        QStringList heard;
        auto sub = c.listen(idProvider, [&](const ch::AsyncValue<QString>*, const ch::AsyncValue<QString>& next) {
            heard << kind(next);
        });
        emit later.opened(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        ch::drainMicrotasks();
        open(1);  // the first build's reply arrives late
        ch::drainMicrotasks();
        QCOMPARE(heard, QStringList{"data:2"});
        QCOMPARE(c.read(idProvider).value(), QStringLiteral("2"));
    }

    void futureFamilyMemberDisposedBeforeTheResult()
    {
        ch::ProviderContainer c;
        {
            auto sub = c.listen(permissionsProvider("s1"), [](const ch::AsyncValue<QString>*, const ch::AsyncValue<QString>&) {});
            QVERIFY(c.read(permissionsProvider("s1")).isLoading());
        }
        ch::drainMicrotasks();
        QVERIFY(!c.exists(permissionsProvider("s1")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open(1);  // arrives for an element that no longer exists
        ch::drainMicrotasks();
        QVERIFY(!c.exists(permissionsProvider("s1")));
    }

    void futureThatIsReadyAtOnce()
    {
        ch::ProviderContainer c;
        QCOMPARE(c.read(readyProvider).value(), 3);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ch::AsyncValue<int>::loading().value());
    }

private:
    // Finishes every task waiting on the gate (signal awaiters resume through a queued call).
    void open(int value)
    {
        emit gate_.opened(value);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    Gate gate_;
};

QTEST_GUILESS_MAIN(ProviderAsyncTest)
#include "ProviderAsyncTest.moc"
