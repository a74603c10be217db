#pragma once

// A desktop shell on a fresh offscreen window, with a preference store of its own per test.

#include "core/desktop/DesktopShell.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace ch::test {

struct ShellFixture {
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWindow> window;
    std::unique_ptr<DesktopShell> shell;

    // Before each test: the window at (10, 10) sized 300 × 200, the shell not yet started.
    void setUp()
    {
        store = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs-%1.ini").arg(QTest::currentTestFunction())));
        container = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(preferenceStoreProvider, store)});
        window = std::make_unique<QWindow>();
        window->setGeometry(10, 10, 300, 200);
        shell = std::make_unique<DesktopShell>();
    }

    void tearDown()
    {
        shell.reset();
        window.reset();
        container.reset();
    }

    std::optional<QString> stored() const { return store->getString(DesktopShell::kBoundsKey); }
};

} // namespace ch::test
