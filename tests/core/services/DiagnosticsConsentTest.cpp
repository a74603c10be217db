// The diagnostics consent: true until the stored value is read, absent reads as true, and a new
// value is set and stored only after the stored one was read.

#include "core/services/DiagnosticsConsent.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "support/TaskRunner.h"

#include <QTemporaryDir>
#include <QTest>

// Lets the optional be a column of the data table, so that a row can tell a value that was never
// stored from a stored false.
Q_DECLARE_METATYPE(std::optional<bool>)

using namespace ch;
using namespace ch::test;

class DiagnosticsConsentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<PreferenceStore> store;

    std::unique_ptr<ProviderContainer> makeContainer()
    {
        // The container gets the very store the test holds, so a test can store a value before the
        // first read and look at what the notifier wrote afterwards.
        return std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(preferenceStoreProvider, store)});
    }

private slots:
    void init()
    {
        // Runs before each data row as well, so a value stored by one row is not there for the
        // next.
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
        // The absent row stores nothing, which leaves the key missing instead of false.
        if (stored)
            store->setBool(diagnosticsConsentKey, *stored);
        auto container = makeContainer();
        // This first read creates the notifier, whose load waits in the microtask queue. Even the
        // row with a stored false therefore reads true here.
        QCOMPARE(container->read(diagnosticsConsentProvider), true);  // before the load
        drainMicrotasks();
        QCOMPARE(container->read(diagnosticsConsentProvider), consent);
    }

    void setConsentWaitsForTheLoadThenStores()
    {
        auto container = makeContainer();
        auto& notifier = container->read(diagnosticsConsentProvider.notifier());
        QVERIFY(!notifier.isLoaded());
        succeed(notifier.setConsent(false));  // issued before the stored value was read
        QVERIFY(notifier.isLoaded());
        QCOMPARE(container->read(diagnosticsConsentProvider), false);
        QCOMPARE(store->getBool(diagnosticsConsentKey), std::optional<bool>(false));
        // The stored value was read by now, so this call covers the plain path, with state and
        // store both going from false to true.
        succeed(notifier.setConsent(true));
        QCOMPARE(container->read(diagnosticsConsentProvider), true);
        QCOMPARE(store->getBool(diagnosticsConsentKey), std::optional<bool>(true));
    }
};

QTEST_GUILESS_MAIN(DiagnosticsConsentTest)
#include "DiagnosticsConsentTest.moc"
