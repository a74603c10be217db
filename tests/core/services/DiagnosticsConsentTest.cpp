// The diagnostics consent: true until the stored value is read, absent reads as true, and a new
// value is set and stored only after the stored one was read.

#include "core/services/DiagnosticsConsent.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<bool>)

using namespace ch;

namespace {

void run(QCoro::Task<void> task)
{
    QEventLoop loop;
    bool done = false;
    auto waiting = [](QCoro::Task<void> t, QEventLoop& l, bool& d) -> QCoro::Task<void> {
        co_await std::move(t);
        d = true;
        l.quit();
    }(std::move(task), loop, done);
    if (!done)
        loop.exec();
}

} // namespace

class DiagnosticsConsentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<PreferenceStore> store;

    std::unique_ptr<ProviderContainer> makeContainer()
    {
        return std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(preferenceStoreProvider, store)});
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        store = std::make_shared<PreferenceStore>(dir->filePath(QStringLiteral("prefs.ini")));
    }

    void storedValueIsReadAfterCreation_data()
    {
        QTest::addColumn<std::optional<bool>>("stored");
        QTest::addColumn<bool>("consent");
        QTest::newRow("absent") << std::optional<bool>() << true;
        QTest::newRow("false") << std::optional<bool>(false) << false;
        QTest::newRow("true") << std::optional<bool>(true) << true;
    }
    void storedValueIsReadAfterCreation()
    {
        QFETCH(std::optional<bool>, stored);
        QFETCH(bool, consent);
        if (stored)
            store->setBool(diagnosticsConsentKey, *stored);
        auto container = makeContainer();
        QCOMPARE(container->read(diagnosticsConsentProvider), true);  // before the load
        drainMicrotasks();
        QCOMPARE(container->read(diagnosticsConsentProvider), consent);
    }

    void setConsentWaitsForTheLoadThenStores()
    {
        auto container = makeContainer();
        auto& notifier = container->read(diagnosticsConsentProvider.notifier());
        QVERIFY(!notifier.isLoaded());
        run(notifier.setConsent(false));  // issued before the stored value was read
        QVERIFY(notifier.isLoaded());
        QCOMPARE(container->read(diagnosticsConsentProvider), false);
        QCOMPARE(store->getBool(diagnosticsConsentKey), std::optional<bool>(false));
        run(notifier.setConsent(true));
        QCOMPARE(container->read(diagnosticsConsentProvider), true);
        QCOMPARE(store->getBool(diagnosticsConsentKey), std::optional<bool>(true));
    }
};

QTEST_GUILESS_MAIN(DiagnosticsConsentTest)
#include "DiagnosticsConsentTest.moc"
