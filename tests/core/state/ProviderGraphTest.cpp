// Watching, reading, listening and the change rules of the provider container.
#include <QtTest>

#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

namespace {

// What the builders below did, for the tests to check. The providers are constants at namespace
// scope, so their lambdas cannot capture a test's locals and write to this shared log instead.
struct Log {
    QStringList lines;
    QHash<QString, int> builds;
    // operator[] inserts a zero for a new name, so the first build counts as 1. The tests look up
    // with value(), which gives 0 for a provider that was never built.
    void build(const QString& name) { ++builds[name]; }
};
Log g;

struct Counter {
    int value = 0;
    bool operator==(const Counter&) const = default;
};

} // namespace

class CounterNotifier : public ch::Notifier<Counter> {
    Q_OBJECT
public:
    explicit CounterNotifier(ch::Ref&) : Notifier(Counter{}) { g.build("counter"); }
    void set(int v) { setState(Counter{v}); }
};

// Rebuilt with every change of the counter: starts at ten times its value.
class FollowerNotifier : public ch::Notifier<int> {
    Q_OBJECT
public:
    // Defined further down, because it needs counterProvider, which is declared after this class.
    explicit FollowerNotifier(ch::Ref& ref);
    void set(int v) { setState(v); }
};

namespace {

const ch::NotifierProvider<CounterNotifier> counterProvider{
    "counterProvider", [](ch::Ref& ref) { return std::make_unique<CounterNotifier>(ref); }};

// watch() both reads the counter and ties this provider to it: 0 gives true, 3 gives false.
const ch::Provider<bool> isEvenProvider{"isEvenProvider", [](ch::Ref& ref) {
                                            g.build("isEven");
                                            return ref.watch(counterProvider).value % 2 == 0;
                                        }};

// Depends on the parity and not on the counter itself, so going from 2 to 4 does not rebuild it.
const ch::Provider<QString> parityLabelProvider{"parityLabelProvider", [](ch::Ref& ref) {
                                                    g.build("parityLabel");
                                                    return ref.watch(isEvenProvider) ? QStringLiteral("even")
                                                                                     : QStringLiteral("odd");
                                                }};

const ch::Provider<int> trackedProvider{"trackedProvider", [](ch::Ref& ref) {
                                            const int v = ref.watch(counterProvider).value;
                                            g.lines << QStringLiteral("build %1").arg(v);
                                            // The value is captured by copy, so the callback logs
                                            // what the ending build had seen and not what the
                                            // counter holds by then.
                                            ref.onDispose([v] { g.lines << QStringLiteral("dispose %1").arg(v); });
                                            return v;
                                        }};

const ch::Provider<int> readerProvider{"readerProvider", [](ch::Ref& ref) {
                                           g.build("reader");
                                           // read() takes the value without creating a dependency,
                                           // so a later change of the counter does not rebuild
                                           // this provider.
                                           return ref.read(counterProvider).value;
                                       }};

const ch::NotifierProvider<FollowerNotifier> followerProvider{
    "followerProvider", [](ch::Ref& ref) { return std::make_unique<FollowerNotifier>(ref); }};

} // namespace

struct Pair {
    int a = 0;
    int b = 0;
    bool operator==(const Pair&) const = default;
};
// Lets a Pair travel through the QVariant based test table. The macro has to stand outside any
// namespace, which is why Pair is not in the unnamed one.
Q_DECLARE_METATYPE(Pair)

namespace {

const ch::StateProvider<Pair> pairProvider{"pairProvider", Pair{}};
const ch::Provider<int> aOnlyProvider{"aOnlyProvider", [](ch::Ref& ref) {
                                          g.build("aOnly");
                                          // Only the selected field counts as the dependency:
                                          // going from {0, 0} to {0, 9} leaves the selection at 0
                                          // and causes no rebuild.
                                          return ref.watch(pairProvider.select([](const Pair& p) { return p.a; }));
                                      }};

// Two values that one operation sets one after the other.
const ch::StateProvider<QString> selectedIdProvider{"selectedIdProvider", QString()};
const ch::StateProvider<QString> selectedUrlProvider{"selectedUrlProvider", QString()};

// Diamond: top feeds left and right, both feed bottom.
const ch::StateProvider<int> topProvider{"topProvider", 1};
const ch::Provider<int> leftProvider{"leftProvider", [](ch::Ref& ref) { return ref.watch(topProvider) + 1; }};
const ch::Provider<int> rightProvider{"rightProvider", [](ch::Ref& ref) { return ref.watch(topProvider) * 2; }};
// With top at 1 this is 2 + 2 = 4, with top at 5 it is 6 + 10 = 16. Both inputs change together,
// which makes the build count telling.
const ch::Provider<int> bottomProvider{"bottomProvider", [](ch::Ref& ref) {
                                           g.build("bottom");
                                           return ref.watch(leftProvider) + ref.watch(rightProvider);
                                       }};

} // namespace

// The watch happens in the base class initialiser, so it supplies the initial state and sets up
// the dependency in one go: a counter of 3 starts this at 30.
FollowerNotifier::FollowerNotifier(ch::Ref& ref) : Notifier(ref.watch(counterProvider).value * 10)
{
    g.lines << QStringLiteral("follower built %1").arg(state());
    // Reads the state through this when the callback runs, so it logs the last value set and not
    // the initial one. It relies on the object still existing while the dispose callbacks run.
    ref.onDispose([this] { g.lines << QStringLiteral("follower disposed %1").arg(state()); });
}

class ProviderGraphTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and data row, so build counts and lines start from nothing.
    void init() { g = Log{}; }
    void cleanup() { ch::drainMicrotasks(); }

    void createsOnFirstUseAndOnce()
    {
        ch::ProviderContainer c;
        // exists() only asks: the build count is still 0 after it.
        QVERIFY(!c.exists(isEvenProvider));
        QCOMPARE(g.builds.value("isEven"), 0);
        QVERIFY(c.read(isEvenProvider));
        QVERIFY(c.read(isEvenProvider));
        QCOMPARE(g.builds.value("isEven"), 1);
        QCOMPARE(g.builds.value("counter"), 1);
        // The test never asked for the counter itself; the watch inside isEvenProvider created it.
        QVERIFY(c.exists(counterProvider));
    }

    // A computed provider hears every replacement of its notifier but tells its own watchers and
    // listeners only when its value differs; the notifier's listener hears every replacement.
    void notifiersNotifyEveryReplacementComputedOnlyOnDifference_data()
    {
        QTest::addColumn<QList<int>>("values");  // each set in its own step
        QTest::addColumn<int>("counterCalls");
        QTest::addColumn<int>("parityCalls");
        // Setting 0 over 0 still counts as a replacement for the notifier's listener, while the
        // parity stays true and its listener hears nothing.
        QTest::newRow("equal value") << QList<int>{0} << 1 << 0;
        QTest::newRow("stays even") << QList<int>{2, 4} << 2 << 0;
        QTest::newRow("flips") << QList<int>{1} << 1 << 1;
        QTest::newRow("flips each time") << QList<int>{1, 2, 3} << 3 << 3;
        // Only the first step, from 0 to 1, flips the parity; 3 and 5 leave it odd.
        QTest::newRow("odd stays odd") << QList<int>{1, 3, 5} << 3 << 1;
    }
    void notifiersNotifyEveryReplacementComputedOnlyOnDifference()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, counterCalls);
        QFETCH(int, parityCalls);
        ch::ProviderContainer c;
        int counterHeard = 0, parityHeard = 0;
        auto s1 = c.listen(counterProvider, [&](const Counter*, const Counter&) { ++counterHeard; });
        auto s2 = c.listen(isEvenProvider, [&](const bool*, const bool&) { ++parityHeard; });
        // Nothing in this test reads the label, so this empty listener is what gets it built and
        // rebuilt.
        auto s3 = c.listen(parityLabelProvider, [](const QString*, const QString&) {});
        for (int v : values) {
            c.read(counterProvider.notifier()).set(v);
            // Draining after each value makes it a step of its own. Without this, 1, 2, 3 would
            // reach the counter's listener as a single change.
            ch::drainMicrotasks();
        }
        QCOMPARE(counterHeard, counterCalls);
        QCOMPARE(parityHeard, parityCalls);
        // The first build plus one for each replacement, equal or not: {2, 4} gives 3.
        QCOMPARE(g.builds.value("isEven"), 1 + int(values.size()));
        // The label is rebuilt only when the parity changed.
        QCOMPARE(g.builds.value("parityLabel"), 1 + parityCalls);
    }

    void listenGivesPreviousAndNext()
    {
        ch::ProviderContainer c;
        QList<QPair<int, int>> heard;  // previous (-1: none), next
        auto sub = c.listen(counterProvider, [&](const Counter* prev, const Counter& next) {
            heard << qMakePair(prev ? prev->value : -1, next.value);
        });
        auto& n = c.read(counterProvider.notifier());
        n.set(1);
        ch::drainMicrotasks();
        n.set(2);
        n.set(3);  // two replacements in one step reach the listener as the last
        ch::drainMicrotasks();
        // The second pair starts from 1, the value last delivered. The 2 in between shows up
        // neither as previous nor as next.
        QCOMPARE(heard, (QList<QPair<int, int>>{{0, 1}, {1, 3}}));

        QList<int> immediate;
        // Called from within listen(), without a drain and with no previous value, so it records 3
        // and not -99.
        auto sub2 = c.listen(counterProvider,
                             [&](const Counter* prev, const Counter& next) { immediate << (prev ? -99 : next.value); },
                             ch::FireImmediately);
        QCOMPARE(immediate, QList<int>{3});
    }

    // An operation that sets the id and then the URL: a listener of the id runs after both.
    void listenersRunAfterTheOperationHasFinished()
    {
        ch::ProviderContainer c;
        QStringList urlSeenByIdListener;
        auto sub = c.listen(selectedIdProvider, [&](const QString*, const QString&) {
            // Reads the URL at the moment the listener runs. Were it called from inside the first
            // set(), it would record the empty URL.
            urlSeenByIdListener << c.read(selectedUrlProvider);
        });
        auto selectServer = [&](const QString& id, const QString& url) {
            c.read(selectedIdProvider.notifier()).set(id);
            // Shows that set() itself does not call the listener. Inside a lambda a failing
            // QVERIFY marks the test as failed but leaves only the lambda.
            QVERIFY(urlSeenByIdListener.isEmpty());
            c.read(selectedUrlProvider.notifier()).set(url);
        };
        selectServer("s1", "https://one.example");
        QVERIFY(urlSeenByIdListener.isEmpty());
        ch::drainMicrotasks();
        QCOMPARE(urlSeenByIdListener, QStringList{"https://one.example"});
    }

    // Deferred listeners do not make reads stale: a computed provider read right after the
    // change already reflects it.
    void readsAfterAChangeAreNeverStale()
    {
        ch::ProviderContainer c;
        QCOMPARE(c.read(parityLabelProvider), QStringLiteral("even"));
        c.read(counterProvider.notifier()).set(7);
        // There is no drain between set() and this read: the read itself brings the parity and
        // then the label up to date.
        QCOMPARE(c.read(parityLabelProvider), QStringLiteral("odd"));
        QCOMPARE(c.read(bottomProvider), (1 + 1) + (1 * 2));
        c.read(topProvider.notifier()).set(5);
        QCOMPARE(c.read(bottomProvider), (5 + 1) + (5 * 2));
        // The first build and one rebuild, although the left and the right side both changed.
        QCOMPARE(g.builds.value("bottom"), 2);  // the diamond's bottom is rebuilt once per change
    }

    void readDoesNotSubscribe()
    {
        ch::ProviderContainer c;
        // This first read builds the provider while the counter is 0, the value it then keeps.
        QCOMPARE(c.read(readerProvider), 0);
        c.read(counterProvider.notifier()).set(4);
        ch::drainMicrotasks();
        QCOMPARE(c.read(readerProvider), 0);
        QCOMPARE(g.builds.value("reader"), 1);
    }

    // Rebuild order: the old instance's dispose callbacks run, then the build.
    void rebuildDisposesTheOldInstanceFirst()
    {
        ch::ProviderContainer c;
        // Keeps the provider in use, so the drain after set(1) rebuilds it without anyone reading
        // it. That is where "build 1" comes from.
        auto sub = c.listen(trackedProvider, [](const int*, const int&) {});
        c.read(counterProvider.notifier()).set(1);
        ch::drainMicrotasks();
        c.read(counterProvider.notifier()).set(2);
        // Not drained after set(2), so it is this read that disposes the build for 1 and makes the
        // one for 2.
        QCOMPARE(c.read(trackedProvider), 2);
        // The last build has no dispose line, since the container is still alive here.
        QCOMPARE(g.lines, (QStringList{"build 0", "dispose 0", "build 1", "dispose 1", "build 2"}));
    }

    // A notifier that watches another provider is replaced by a new instance (a fresh start);
    // the old one is disposed first.
    void notifierWatchingAProviderIsRebuiltAsANewInstance()
    {
        ch::ProviderContainer c;
        FollowerNotifier* first = &c.read(followerProvider.notifier());
        // Set before the listener exists, so 55 is the previous value it hears later. The rebuild
        // does not carry it over: the new instance starts at 3 * 10 = 30.
        first->set(55);
        QList<int> heard;
        auto sub = c.listen(followerProvider, [&](const int* prev, const int& next) {
            heard << (prev ? *prev : -1) << next;
        });
        c.read(counterProvider.notifier()).set(3);
        ch::drainMicrotasks();
        FollowerNotifier* second = &c.read(followerProvider.notifier());
        // Comparing addresses and asking the old object are both valid here: a disposed notifier
        // is deleted only through the event loop, which has not run, so its memory cannot have
        // been reused.
        QVERIFY(second != first);
        QVERIFY(first->isDisposed());
        QVERIFY(!second->isDisposed());
        QCOMPARE(c.read(followerProvider), 30);
        QCOMPARE(heard, (QList<int>{55, 30}));
        QCOMPARE(g.lines, (QStringList{"follower built 0", "follower disposed 55", "follower built 30"}));
    }

    // watch(p.select(f)) rebuilds only when f's result changes.
    void selectWatchesOnlyThePart_data()
    {
        QTest::addColumn<Pair>("next");
        QTest::addColumn<int>("builds");
        // A count of 1 is the first build alone; 2 means that the change caused a rebuild.
        QTest::newRow("other field changes") << Pair{0, 9} << 1;
        QTest::newRow("equal state replaced") << Pair{0, 0} << 1;
        QTest::newRow("selected field changes") << Pair{4, 0} << 2;
    }
    void selectWatchesOnlyThePart()
    {
        QFETCH(Pair, next);
        QFETCH(int, builds);
        ch::ProviderContainer c;
        QList<int> heard;
        // listen() already builds the provider, with the selected field at 0. That build is not
        // reported to the listener.
        auto sub = c.listen(aOnlyProvider, [&](const int*, const int& v) { heard << v; });
        c.read(pairProvider.notifier()).set(next);
        ch::drainMicrotasks();
        QCOMPARE(c.read(aOnlyProvider), next.a);
        QCOMPARE(g.builds.value("aOnly"), builds);
        // The listener hears the rebuild but not the first build, hence one less than the build
        // count.
        QCOMPARE(heard.size(), builds - 1);
    }

    void listenToASelection()
    {
        ch::ProviderContainer c;
        QList<int> heard;
        auto sub = c.listen(pairProvider.select([](const Pair& p) { return p.b; }),
                            [&](const int* prev, const int& next) { heard << (prev ? *prev : -1) << next; });
        auto& state = c.read(pairProvider.notifier());
        // Changes only a, so the selected b stays 0 and the listener is silent. The next set()
        // moves b from 0 to 2, the only pair heard.
        state.set(Pair{1, 0});
        ch::drainMicrotasks();
        state.set(Pair{1, 2});
        ch::drainMicrotasks();
        QCOMPARE(heard, (QList<int>{0, 2}));
        QCOMPARE(c.read(pairProvider.select([](const Pair& p) { return p.a + p.b; })), 3);
    }

    void listenerOwnedByABuildEndsWithIt()
    {
        ch::ProviderContainer c;
        // Static, so the callback can use it without a capture and it lives as long as the static
        // provider whose builder refers to it. It therefore has to be cleared before use.
        static QStringList heard;
        heard.clear();
        static const ch::Provider<int> listeningProvider{"listeningProvider", [](ch::Ref& ref) {
                                                             // The result of listen() is not kept: through ref
                                                             // the listener belongs to this build and ends with
                                                             // it.
                                                             ref.listen(selectedIdProvider,
                                                                        [](const QString*, const QString& id) { heard << id; });
                                                             return 0;
                                                         }};
        // Reading is enough to run the builder and so to register its listener.
        c.read(listeningProvider);
        c.read(selectedIdProvider.notifier()).set("a");
        ch::drainMicrotasks();
        // Ends the build together with its listener. Nothing reads the provider after this, so no
        // new build subscribes again and "b" goes unheard.
        c.invalidate(listeningProvider);
        c.read(selectedIdProvider.notifier()).set("b");
        ch::drainMicrotasks();
        QCOMPARE(heard, QStringList{"a"});
    }

    void cyclesAreReported()
    {
        ch::ProviderContainer c;
        // Being static, the provider can be named inside its own builder without a capture. The
        // builder runs only on the read below, when the object is fully constructed.
        static const ch::Provider<int> selfProvider{"selfProvider", [](ch::Ref& ref) { return ref.watch(selfProvider) + 1; }};
        // The build asks for its own value while still running, which is reported as a
        // std::logic_error instead of recursing without end.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, c.read(selfProvider));
    }
};

// Runs the tests under a QCoreApplication, without a window system. The .moc file has to be
// included after the classes because they use Q_OBJECT inside a source file.
QTEST_GUILESS_MAIN(ProviderGraphTest)
#include "ProviderGraphTest.moc"
