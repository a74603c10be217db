// Lifetimes in the provider container: auto-dispose, invalidate, families, build errors,
// overrides and the container's own end.
#include <QtTest>

#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

#include <stdexcept>

namespace {

// Shared record that the build functions and dispose callbacks below write to and the tests read.
// The counts are keyed by short names such as "auto" or "item:a". A name never touched reads as 0
// through value(), so a test can also prove that something did not run.
struct Log {
    // Keeps the order of disposals, which the counters cannot show; the test of the container's
    // end relies on it.
    QStringList lines;
    QHash<QString, int> builds;
    QHash<QString, int> disposes;
};
Log g;

} // namespace

// The notifier behind itemProvider. Its first state contains the key, so a test can tell a freshly
// built instance ("item:a") from one that was renamed.
class ItemNotifier : public ch::Notifier<QString> {
    Q_OBJECT
public:
    ItemNotifier(ch::Ref& ref, const QString& key) : Notifier(QStringLiteral("item:") + key)
    {
        ++g.builds["item:" + key];
        // The key is captured by value because the callback runs long after the constructor's
        // reference parameter has ended.
        ref.onDispose([key] { ++g.disposes["item:" + key]; });
    }
    void rename(const QString& s) { setState(s); }
};

// A notifier whose operation ends its own provider while it is still running.
class SelfEndingNotifier : public ch::Notifier<int> {
    Q_OBJECT
public:
    // Keeps the Ref beyond the constructor, since endAndContinue() needs it later.
    explicit SelfEndingNotifier(ch::Ref& ref) : Notifier(0), ref_(ref) {}
    // Packs two facts into one number: 0 + 1000 = 1000 means the state was left alone and the
    // notifier knows it is disposed. Had the late setState gone through, the result would be 1099;
    // without the disposal, the 1000 would be absent.
    int endAndContinue()
    {
        // Disposal happens inside this call while the method is still on the stack, so the object
        // has to stay allocated until the method has returned.
        ref_.invalidateSelf();
        setState(99);               // ignored: already disposed
        return state() + (isDisposed() ? 1000 : 0);  // still safe to touch
    }

private:
    ch::Ref& ref_;
};

namespace {

// Makes a provider of a fixed value that counts its builds and disposals under its name. The
// lambdas capture the bare pointer, so the name has to outlive the provider; the callers here pass
// string literals.
template <class T>
ch::Provider<T> tracked(const char* name, T value, ch::Lifetime lifetime)
{
    return ch::Provider<T>(
        name,
        [name, value](ch::Ref& ref) {
            ++g.builds[name];
            ref.onDispose([name] {
                ++g.disposes[name];
                g.lines << QStringLiteral("dispose %1").arg(QLatin1String(name));
            });
            // The value was captured by copy, so each rebuild returns the same one; tests see
            // rebuilds through the counters, not through the value.
            return value;
        },
        lifetime);
}

// Same helper and different lifetimes, so the first test can run one body over this provider and
// the next and blame a difference on the lifetime alone.
const ch::Provider<int> autoProvider = tracked("auto", 42, ch::AutoDispose);
const ch::Provider<int> keptProvider = tracked("kept", 7, ch::KeepAlive);
const ch::StateProvider<int> tickProvider{"tickProvider", 0};

// Kept alive; watches the tick and the auto-dispose provider, so each tick rebuilds it and
// drops and re-adds its watch of autoProvider.
const ch::Provider<int> holderProvider{"holderProvider", [](ch::Ref& ref) {
                                           ++g.builds["holder"];
                                           // Two dependencies: the tick gives the reason to
                                           // rebuild, and autoProvider is the one whose watch must
                                           // survive it. With tick 3 the sum is 3 + 42 = 45.
                                           return ref.watch(tickProvider) + ref.watch(autoProvider);
                                       }};

// Auto-dispose on top of auto-dispose. When nobody else uses autoProvider, the watch in this build
// is all that keeps it alive, which is what the cascade test depends on.
const ch::Provider<int> autoChildProvider{"autoChildProvider",
                                          [](ch::Ref& ref) {
                                              ++g.builds["autoChild"];
                                              ref.onDispose([] { ++g.disposes["autoChild"]; });
                                              return ref.watch(autoProvider) + 1;
                                          },
                                          ch::AutoDispose};

// One notifier for each key. No lifetime is passed, and the tests expect an instance without
// listeners to be gone after the next drain.
const ch::NotifierFamily<ItemNotifier, QString> itemProvider{
    "itemProvider", [](ch::Ref& ref, const QString& key) { return std::make_unique<ItemNotifier>(ref, key); }};

// Build errors
const ch::StateProvider<bool> failingFlagProvider{"failingFlagProvider", true};
const ch::Provider<int> flakyProvider{"flakyProvider", [](ch::Ref& ref) {
                                          // Counted before the throw, so failed builds count too
                                          // and a second attempt would show.
                                          ++g.builds["flaky"];
                                          // The watch comes before the throw: it records the
                                          // dependency through which a later change of the flag
                                          // leads to a new build. A throw ahead of it would leave
                                          // nothing to react to.
                                          if (ref.watch(failingFlagProvider))
                                              throw std::runtime_error("backend missing");
                                          return 5;
                                      }};
// Has no error handling of its own: the failure of flakyProvider comes out of watch() and passes
// through this build. Once healed, it gives 5 * 2 = 10.
const ch::Provider<int> flakyDependentProvider{"flakyDependentProvider",
                                               [](ch::Ref& ref) { return ref.watch(flakyProvider) * 2; }};

// Fails in its constructor, so make_unique never hands over an object and there is neither a state
// nor a notifier to return.
class ThrowingNotifier : public ch::Notifier<int> {
public:
    explicit ThrowingNotifier(ch::Ref&) : Notifier(0) { throw std::runtime_error("no overlay here"); }
};
const ch::NotifierProvider<ThrowingNotifier> throwingProvider{
    "throwingProvider", [](ch::Ref& ref) { return std::make_unique<ThrowingNotifier>(ref); }};

const ch::NotifierProvider<SelfEndingNotifier> selfEndingProvider{
    "selfEndingProvider", [](ch::Ref& ref) { return std::make_unique<SelfEndingNotifier>(ref); }};

// For the end of the container: top watches middle watches base.
const ch::Provider<int> baseProvider = tracked("base", 1, ch::KeepAlive);
// Registers its dispose callback and then watches base, giving 1 + 1 = 2. The log line written at
// disposal shows its place between top and base.
const ch::Provider<int> middleProvider{"middleProvider", [](ch::Ref& ref) {
                                           ref.onDispose([] { g.lines << "dispose middle"; });
                                           return ref.watch(baseProvider) + 1;
                                       }};
// End of the chain: reading it builds all three and gives 2 + 1 = 3.
const ch::Provider<int> topProvider{"topProvider", [](ch::Ref& ref) {
                                        ref.onDispose([] { g.lines << "dispose top"; });
                                        return ref.watch(middleProvider) + 1;
                                    }};

// Keys with more than one part
struct DmKey {
    QString channelId;
    bool operator==(const DmKey&) const = default;
};
// Hashes the same field that operator== compares, so equal keys have equal hashes. A field added
// to the key has to be considered here as well.
size_t qHash(const DmKey& k, size_t seed) { return qHash(k.channelId, seed); }
struct ChannelKey {
    QString serverId;
    QString channelId;
    bool operator==(const ChannelKey&) const = default;
};
// Combines both parts with the seed. Equality decides in the end, so s1/c1 and s1/c2 are different
// keys even if their hashes should collide.
size_t qHash(const ChannelKey& k, size_t seed) { return qHashMulti(seed, k.serverId, k.channelId); }
using ConversationKey = std::variant<DmKey, ChannelKey>;

const ch::ProviderFamily<QString, ConversationKey> conversationTitleProvider{
    "conversationTitleProvider", [](ch::Ref&, const ConversationKey& key) {
        // One counter for all keys, so it tells how many instances were built in total.
        ++g.builds["title"];
        return std::holds_alternative<DmKey>(key) ? QStringLiteral("dm") : QStringLiteral("channel");
    }};
// The key is a plain tuple with an optional part, so an absent hash is a key value of its own,
// distinct from any given hash.
const ch::ProviderFamily<QString, std::tuple<QString, std::optional<QString>>> avatarProvider{
    "avatarProvider", [](ch::Ref&, const std::tuple<QString, std::optional<QString>>& key) {
        ++g.builds["avatar"];
        const auto& [url, hash] = key;
        return hash ? url + "#" + *hash : QString();
    }};

} // namespace

class ProviderLifetimeTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so the counts a test expects are absolute
    // numbers from zero.
    void init() { g = Log{}; }
    // Runs whatever a test left in the microtask queue, so it cannot write into the log of the
    // next test.
    void cleanup() { ch::drainMicrotasks(); }

    // The last subscription ending disposes an auto-dispose provider at the end of the event,
    // not at once; a keep-alive one stays.
    void autoDisposeWhenTheLastSubscriptionEnds_data()
    {
        QTest::addColumn<bool>("autoDispose");
        QTest::newRow("auto-dispose") << true;
        QTest::newRow("keep-alive") << false;
    }
    // Two subscriptions show that only the last cancel matters: after the first one even a drain
    // leaves the provider in place. The drain stands for the end of the current event.
    void autoDisposeWhenTheLastSubscriptionEnds()
    {
        QFETCH(bool, autoDispose);
        const auto& p = autoDispose ? autoProvider : keptProvider;
        const char* name = autoDispose ? "auto" : "kept";
        ch::ProviderContainer c;
        auto a = c.listen(p, [](const int*, const int&) {});
        auto b = c.listen(p, [](const int*, const int&) {});
        a.cancel();
        ch::drainMicrotasks();
        QVERIFY(c.exists(p));
        b.cancel();
        QVERIFY(c.exists(p));  // deferred to the end of the current event
        QCOMPARE(g.disposes.value(name), 0);
        ch::drainMicrotasks();
        QCOMPARE(c.exists(p), !autoDispose);
        QCOMPARE(g.disposes.value(name), autoDispose ? 1 : 0);
        // Reading works after disposal too. For the auto-dispose row this read is the second
        // build, after the one made by the first listen; the keep-alive row still has its first
        // instance.
        QCOMPARE(c.read(p), autoDispose ? 42 : 7);
        QCOMPARE(g.builds.value(name), autoDispose ? 2 : 1);
    }

    // Two reads in one event share an instance, hence one build. Without a subscription nothing
    // holds it past the drain.
    void unsubscribedReadLivesUntilTheEndOfTheEvent()
    {
        ch::ProviderContainer c;
        QCOMPARE(c.read(autoProvider), 42);
        QCOMPARE(c.read(autoProvider), 42);
        QVERIFY(c.exists(autoProvider));
        ch::drainMicrotasks();
        QVERIFY(!c.exists(autoProvider));
        QCOMPARE(g.builds.value("auto"), 1);
    }

    // A rebuild drops the old watch and adds it again: that is no reason to dispose.
    void rebuildThatReAddsTheWatchDoesNotDispose()
    {
        ch::ProviderContainer c;
        auto sub = c.listen(holderProvider, [](const int*, const int&) {});
        // A drain after each tick lets every change cause its own rebuild: one first build plus
        // three ticks make the 4 holder builds checked below.
        for (int i = 1; i <= 3; ++i) {
            c.read(tickProvider.notifier()).set(i);
            ch::drainMicrotasks();
        }
        QCOMPARE(c.read(holderProvider), 3 + 42);
        QCOMPARE(g.builds.value("holder"), 4);
        QCOMPARE(g.builds.value("auto"), 1);
        QCOMPARE(g.disposes.value("auto"), 0);

        // Same for an outside listener that is replaced within one step.
        auto first = c.listen(autoChildProvider, [](const int*, const int&) {});
        // There is no drain between this cancel and the next listen, so by the time disposal is
        // decided the provider has a listener again.
        first.cancel();
        auto second = c.listen(autoChildProvider, [](const int*, const int&) {});
        ch::drainMicrotasks();
        QCOMPARE(g.disposes.value("autoChild"), 0);
    }

    void autoDisposeCascadesToWhatItWatched()
    {
        ch::ProviderContainer c;
        auto sub = c.listen(autoChildProvider, [](const int*, const int&) {});
        // Nobody asked for autoProvider directly; building the child created it.
        QVERIFY(c.exists(autoProvider));
        sub.cancel();
        // A single drain has to take both: the child's disposal removes the last watch of
        // autoProvider, whose own disposal follows in the same drain.
        ch::drainMicrotasks();
        QVERIFY(!c.exists(autoChildProvider));
        QVERIFY(!c.exists(autoProvider));
        QCOMPARE(g.disposes.value("autoChild"), 1);
        QCOMPARE(g.disposes.value("auto"), 1);
    }

    // invalidate: dispose now, rebuild lazily, and refresh watchers and listeners.
    void invalidateDisposesNowAndRebuildsAtNextUse()
    {
        ch::ProviderContainer c;
        // A bare pointer into the container, valid only while this instance lives. It must not be
        // used after the drain below.
        ItemNotifier* old = &c.read(itemProvider("a").notifier());
        old->rename("renamed");
        auto keep = c.listen(itemProvider("b"), [](const QString*, const QString&) {});
        c.read(itemProvider("b"));
        ch::drainMicrotasks();  // "a" was only read: gone now
        QVERIFY(!c.exists(itemProvider("a")));

        QStringList heard;
        auto sub = c.listen(itemProvider("a"), [&](const QString* prev, const QString& next) {
            heard << (prev ? *prev : "-") << next;
        });
        // Moves the state away from "item:a", so the value after the rebuild differs from the one
        // before. The notifications up to here are then cleared, leaving only the refresh to be
        // checked.
        c.read(itemProvider("a").notifier()).rename("renamed");
        ch::drainMicrotasks();
        heard.clear();

        c.invalidate(itemProvider("a"));
        // The first disposal came from the drain that dropped the unlistened instance, the second
        // from this invalidate. The builds match: one for the first read, one for listen.
        QCOMPARE(g.disposes.value("item:a"), 2);  // at once
        QCOMPARE(g.builds.value("item:a"), 2);    // not rebuilt yet
        ch::drainMicrotasks();                    // its listener refreshes it
        QCOMPARE(g.builds.value("item:a"), 3);
        // The previous value handed to the listener is the last one of the disposed instance, so
        // from outside the rebuild looks like an ordinary change.
        QCOMPARE(heard, (QStringList{"renamed", "item:a"}));
        QCOMPARE(c.read(itemProvider("a")), QStringLiteral("item:a"));

        // Reaches every key in use: "b" is disposed for the first time, "a" for the third.
        c.invalidate(itemProvider);  // the whole family
        QCOMPARE(g.disposes.value("item:b"), 1);
        QCOMPARE(g.disposes.value("item:a"), 3);
    }

    // A listener that ends the provider it is hearing: the next listener of the same pass must
    // not read the released value; it hears the rebuilt one instead.
    void listenerInvalidatingItsSourceStopsThePass()
    {
        ch::ProviderContainer c;
        QStringList heard;
        // Invalidates only on "renamed". The rebuilt value is "item:a", so the listener does not
        // set off another round.
        auto first = c.listen(itemProvider("a"), [&](const QString*, const QString& next) {
            heard << "first:" + next;
            if (next == "renamed")
                c.invalidate(itemProvider("a"));
        });
        auto second = c.listen(itemProvider("a"), [&](const QString*, const QString& next) { heard << "second:" + next; });
        c.read(itemProvider("a").notifier()).rename("renamed");
        ch::drainMicrotasks();
        // "second:renamed" is missing on purpose: the pass stopped after the first listener, and
        // both then heard the new instance in their order of subscription.
        QCOMPARE(heard, (QStringList{"first:renamed", "first:item:a", "second:item:a"}));
        QCOMPARE(c.read(itemProvider("a")), QStringLiteral("item:a"));
    }

    void invalidatedKeepAliveWithoutListenersIsRebuiltOnlyWhenRead()
    {
        ch::ProviderContainer c;
        c.read(keptProvider);
        c.invalidate(keptProvider);
        QCOMPARE(g.disposes.value("kept"), 1);
        ch::drainMicrotasks();
        // Nobody listens, so the drain has no reason to build again; the second build comes with
        // the read below.
        QCOMPARE(g.builds.value("kept"), 1);
        QVERIFY(!c.exists(keptProvider));
        QCOMPARE(c.read(keptProvider), 7);
        QCOMPARE(g.builds.value("kept"), 2);
    }

    void familyKeysHaveTheirOwnInstanceAndLifetime()
    {
        ch::ProviderContainer c;
        QStringList heardA;
        auto subA = c.listen(itemProvider("a"), [&](const QString*, const QString& v) { heardA << v; });
        auto subB = c.listen(itemProvider("b"), [](const QString*, const QString&) {});
        ItemNotifier& a = c.read(itemProvider("a").notifier());
        ItemNotifier& b = c.read(itemProvider("b").notifier());
        QVERIFY(&a != &b);
        // The key is a separately created string, yet the same object comes back: instances are
        // found by the key's value.
        QCOMPARE(&c.read(itemProvider(QStringLiteral("a")).notifier()), &a);
        QCOMPARE(c.read(itemProvider("b")), QStringLiteral("item:b"));

        b.rename("b2");
        ch::drainMicrotasks();
        // A change under one key must not wake the listeners of another.
        QVERIFY(heardA.isEmpty());

        subB.cancel();
        ch::drainMicrotasks();
        QVERIFY(!c.exists(itemProvider("b")));
        QVERIFY(c.exists(itemProvider("a")));
        QCOMPARE(g.disposes.value("item:b"), 1);
        QCOMPARE(g.disposes.value("item:a"), 0);
    }

    void familyKeysCompareByValue()
    {
        ch::ProviderContainer c;
        const ConversationKey dm = DmKey{"d1"};
        const ConversationKey ch1 = ChannelKey{"s1", "c1"};
        QCOMPARE(c.read(conversationTitleProvider(dm)), QStringLiteral("dm"));
        QCOMPARE(c.read(conversationTitleProvider(ch1)), QStringLiteral("channel"));
        // Built anew from equal parts, inside a new variant, and still finds the instance of ch1;
        // the count stays at 2.
        QCOMPARE(c.read(conversationTitleProvider(ConversationKey(ChannelKey{"s1", "c1"}))), QStringLiteral("channel"));
        QCOMPARE(g.builds.value("title"), 2);
        c.read(conversationTitleProvider(ConversationKey(ChannelKey{"s1", "c2"})));
        QCOMPARE(g.builds.value("title"), 3);

        // An optional part: absent yields nothing; a new hash is a new key.
        QCOMPARE(c.read(avatarProvider({"u", std::nullopt})), QString());
        QCOMPARE(c.read(avatarProvider({"u", QString("h1")})), QStringLiteral("u#h1"));
        QCOMPARE(c.read(avatarProvider({"u", QString("h1")})), QStringLiteral("u#h1"));
        QCOMPARE(c.read(avatarProvider({"u", QString("h2")})), QStringLiteral("u#h2"));
        // Four reads but three different keys: no hash, h1 and h2. The repeated h1 adds no build.
        QCOMPARE(g.builds.value("avatar"), 3);
    }

    // A build error is kept and rethrown to each reader, including dependents; the provider
    // heals when what it watches changes.
    void buildErrorsAreRethrownToEachReader()
    {
        ch::ProviderContainer c;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.read(flakyProvider));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.read(flakyProvider));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.read(flakyDependentProvider));
        // Three readers got the error from a single build; it was stored, not produced again for
        // each.
        QCOMPARE(g.builds.value("flaky"), 1);

        QList<int> heard;
        // Listening to a provider in error does not throw and delivers nothing; the list checked
        // below holds only the healed value.
        auto sub = c.listen(flakyDependentProvider, [&](const int*, const int& v) { heard << v; });
        c.read(failingFlagProvider.notifier()).set(false);
        ch::drainMicrotasks();
        QCOMPARE(heard, QList<int>{10});
        QCOMPARE(c.read(flakyProvider), 5);

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.read(throwingProvider));
        // The notifier itself is just as unavailable as its value, so both ways in have to throw.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.read(throwingProvider.notifier()));
    }

    void aNotifierEndingItsOwnProviderMidOperationIsSafe()
    {
        ch::ProviderContainer c;
        SelfEndingNotifier& n = c.read(selfEndingProvider.notifier());
        QCOMPARE(n.endAndContinue(), 1000);
        // No drain runs in between: comparing addresses means something only while the ended
        // instance is still allocated, as freed memory could be given to the new one.
        QVERIFY(&c.read(selfEndingProvider.notifier()) != &n);
        QCOMPARE(c.read(selfEndingProvider), 0);
    }

    void overridesReplaceBuildFunctions()
    {
        ch::ProviderContainer c({
            ch::overrideWithValue(keptProvider, 100),
            ch::overrideWithValue(tickProvider, 5),
            ch::overrideWith(itemProvider,
                             [](ch::Ref& ref, const QString& key) { return std::make_unique<ItemNotifier>(ref, "fake-" + key); }),
        });
        QCOMPARE(c.read(keptProvider), 100);
        QCOMPARE(c.read(tickProvider), 5);
        // The replaced function gets the caller's key "x" and passes on "fake-x", to which the
        // notifier adds its own prefix.
        QCOMPARE(c.read(itemProvider("x")), QStringLiteral("item:fake-x"));
        // An overriding value is used as it is; the original build function did not run.
        QCOMPARE(g.builds.value("kept"), 0);

        // Added later: the existing instance is replaced.
        c.addOverride(ch::overrideWithValue(keptProvider, 200));
        QCOMPARE(c.read(keptProvider), 200);

        // Overrides belong to one container. A second one still sees the provider's own value.
        ch::ProviderContainer plain;
        QCOMPARE(plain.read(keptProvider), 7);
    }

    // The container's end disposes dependents before what they watch; outside subscriptions
    // that outlive it are harmless.
    void destructionDisposesDependentsFirst()
    {
        // Declared outside the block, so that it is still there when the container has ended.
        ch::Subscription outlives;
        {
            ch::ProviderContainer c;
            QCOMPARE(c.read(topProvider), 3);
            outlives = c.listen(baseProvider, [](const int*, const int&) {});
        }
        // Reverse order of dependency: a dispose callback can still count on what its provider
        // watched. Only the order is recorded, hence the list and not the counters.
        QCOMPARE(g.lines, (QStringList{"dispose top", "dispose middle", "dispose base"}));
        outlives.cancel();
    }

    // The container is registered by pointer only and stays owned by the block. Its end has to
    // clear the registration, or app() would lead to a dead object.
    void appContainerIsSetByStartUp()
    {
        QVERIFY(!ch::ProviderContainer::hasApp());
        {
            ch::ProviderContainer c;
            ch::ProviderContainer::setApp(&c);
            QCOMPARE(&ch::ProviderContainer::app(), &c);
        }
        QVERIFY(!ch::ProviderContainer::hasApp());
    }
};

QTEST_GUILESS_MAIN(ProviderLifetimeTest)
#include "ProviderLifetimeTest.moc"
