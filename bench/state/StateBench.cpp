// bench_state: the cost of reading a live provider, and of a notifier's state change reaching a
// QML binding (setState, the microtask that emits changed(), the binding's re-evaluation).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"

#include <memory>

class ValueNotifier : public ch::Notifier<int> {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY changed)
public:
    explicit ValueNotifier(ch::Ref&) : Notifier(0) {}
    int value() const { return state(); }
    void set(int v) { setState(v); }
};

namespace {

const ch::Provider<int> plainProvider{"plainProvider", [](ch::Ref&) { return 42; }};
const ch::NotifierProvider<ValueNotifier> valueProvider{
    "valueProvider", [](ch::Ref& ref) { return std::make_unique<ValueNotifier>(ref); }};
const ch::Provider<int> doubledProvider{"doubledProvider", [](ch::Ref& ref) { return ref.watch(valueProvider) * 2; }};
const ch::ProviderFamily<int, QString> familyProvider{
    "familyProvider", [](ch::Ref&, const QString& key) { return int(key.size()); }, ch::KeepAlive};

void BM_ReadPlainProvider(benchmark::State& state)
{
    ch::ProviderContainer c;
    c.read(plainProvider);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.read(plainProvider));
}
BENCHMARK(BM_ReadPlainProvider);

void BM_ReadNotifierState(benchmark::State& state)
{
    ch::ProviderContainer c;
    c.read(valueProvider);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.read(valueProvider));
}
BENCHMARK(BM_ReadNotifierState);

void BM_ReadFamilyMember(benchmark::State& state)
{
    ch::ProviderContainer c;
    const QString key = QStringLiteral("server-0123456789");
    c.read(familyProvider(key));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.read(familyProvider(key)));
}
BENCHMARK(BM_ReadFamilyMember);

// A change of the notifier makes its computed dependent stale; the read recomputes it.
void BM_ChangeThenReadComputed(benchmark::State& state)
{
    ch::ProviderContainer c;
    auto& n = c.read(valueProvider.notifier());
    c.read(doubledProvider);
    int i = 0;
    for (auto _ : state) {
        n.set(++i);
        benchmark::DoNotOptimize(c.read(doubledProvider));
        // What the event loop does after the step: microtasks, then the old instance is deleted
        // (outside a running loop, deferred deletes need the explicit call; the second call
        // lets Qt compact its event list as the loop would).
        ch::drainMicrotasks();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_ChangeThenReadComputed);

void BM_NotifierChangeReachesQmlBinding(benchmark::State& state)
{
    ch::ProviderContainer c;
    ValueNotifier& n = c.read(valueProvider.notifier());
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("source"), &n);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property int mirror: source.value }", QUrl());
    std::unique_ptr<QObject> item(component.create());
    if (!item) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    int i = 0;
    for (auto _ : state) {
        n.set(++i);
        ch::drainMicrotasks();
        if (item->property("mirror").toInt() != i) {
            state.SkipWithError("the binding did not follow the notifier");
            break;
        }
    }
}
BENCHMARK(BM_NotifierChangeReachesQmlBinding);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "StateBench.moc"
