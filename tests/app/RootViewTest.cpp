// The root view in process: the first page, the language switch in place, the build layer
// above dialogs, and the badge's strip that no page or view reaches.
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "QmlModules.h"
#include "app/FeatureWiring.h"
#include "app/CorvidHallApp.h"
#include "core/database/AppDatabase.h"
#include "core/locale/LocaleNotifier.h"
#include "core/router/Router.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/theme/AppTheme.h"
#include "core/ui/ViewRoutines.h"

namespace {
// Searches the QObject children at any depth by objectName. Hidden items are found as well, so a
// caller that needs a visible one has to check that itself; null when there is none.
QQuickItem* findItem(QObject* root, const QString& name)
{
    return root->findChild<QQuickItem*>(name);
}

// Up to 200 rounds of 10 ms, about two seconds plus the time the condition takes, then one last
// check.
bool waitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 200 && !condition(); ++i) {
        ch::drainMicrotasks();
        QTest::qWait(10);
    }
    return condition();
}
} // namespace

class RootViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared before the app, which refers to it, so that members destroyed in reverse order
    // would also let the app go first.
    std::unique_ptr<ch::ProviderContainer> container;
    std::unique_ptr<ch::CorvidHallApp> app;

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        ch::AppTheme::applyDark();
        // The preferences and the cache database lie in the temporary directory, so no stored
        // language or cached data from an earlier run reaches the tests.
        auto store = std::make_shared<ch::PreferenceStore>(dir.filePath(QStringLiteral("preferences.ini")));
        container = std::make_unique<ch::ProviderContainer>(
            // A token store that answers at once: a keychain slower than the start-up's wait (as
            // under a sanitizer) rightly shows the splash first, which is not what this checks.
            ch::featureWiring({ch::overrideWithValue(ch::preferenceStoreProvider, store),
                                      ch::overrideWithValue(ch::secureStoreProvider,
                                                            std::shared_ptr<ch::SecureStore>(
                                                                std::make_shared<ch::InMemorySecureStore>())),
                                      ch::overrideWithValue(ch::appDatabasePathProvider,
                                                            dir.filePath(QStringLiteral("cache.sqlite")))}));
        ch::ProviderContainer::setApp(container.get());
        app = std::make_unique<ch::CorvidHallApp>(*container, QStringList{});
        // The tests expect English texts such as "Log In" whatever the machine's own language is.
        app->language().setSystemLanguages({QStringLiteral("en-US")});
        QVERIFY(app->run());
        QVERIFY(app->window());
    }

    void cleanupTestCase()
    {
        // The app goes before the container it refers to, and the global pointer is cleared before
        // its target is deleted.
        app.reset();
        ch::ProviderContainer::setApp(nullptr);
        container.reset();
    }

    void firstPageIsSignIn()
    {
        // The stored session was read before the window was made: no splash in between.
        QCOMPARE(app->router().path(), QStringLiteral("/login"));
        // The path above is compared without waiting, while the page's item may take some rounds
        // of the event loop to appear. The next test looks up its button on this page at once and
        // relies on this wait.
        QVERIFY(waitFor([&] { return findItem(app->window(), QStringLiteral("loginScreen")); }));
    }

    void languageSwitchesInPlace()
    {
        // Kept as an address, to tell after the switch whether the router is still the same
        // object.
        ch::Router* routerBefore = &app->router();
        QQuickItem* text = findItem(app->window(), QStringLiteral("login_button"));
        QVERIFY(text);
        QCOMPARE(text->property("text").toString(), QStringLiteral("Log In"));

        container->read(ch::localeProvider.notifier()).setLocale(QStringLiteral("de"));
        QVERIFY(waitFor([&] {
            return text->property("text").toString() == QStringLiteral("Anmelden");
        }));
        // The same page object and the same router: nothing was rebuilt but the texts.
        QCOMPARE(findItem(app->window(), QStringLiteral("login_button")), text);
        QCOMPARE(&app->router(), routerBefore);
        // The choice has to reach the preference store too, not just the texts on screen.
        QCOMPARE(container->read(ch::preferenceStoreProvider)->getString(QStringLiteral("app_locale")).value_or(QString()),
                 QStringLiteral("de"));

        // Back to English, which checks the other direction and leaves the page in the language it
        // started with for the tests that follow.
        container->read(ch::localeProvider.notifier()).setLocale(QStringLiteral("en"));
        QVERIFY(waitFor([&] {
            return text->property("text").toString() == QStringLiteral("Log In");
        }));
    }

    void buildLayerStaysAboveDialogs()
    {
        QQuickItem* layer = findItem(app->window(), QStringLiteral("buildLayer"));
        QVERIFY(layer);
        QQmlComponent body(&app->engine());
        body.setData("import QtQuick\nRectangle { width: 300; height: 200; color: 'red' }", QUrl());
        ch::ViewRoutines::instance()->showAppDialog(QVariant::fromValue(&body));
        QVERIFY(waitFor([&] {
            const auto siblings = layer->parentItem()->childItems();
            return std::any_of(siblings.begin(), siblings.end(), [&](QQuickItem* i) { return i != layer && i->isVisible(); });
        }));
        // A strictly lower z is required: Qt Quick draws siblings of equal z in their child order,
        // so with a tie an item added later would cover the layer.
        for (QQuickItem* sibling : layer->parentItem()->childItems()) {
            if (sibling != layer)
                QVERIFY2(sibling->z() < layer->z(), qPrintable(sibling->metaObject()->className()));
        }
        QVERIFY(layer->isVisible());
    }

    // The badge sits in a strip of its own: the page, a snack bar and a menu opened at the
    // window's bottom edge all end above the badge's box, at every window size.
    void badgeCoversNothing_data()
    {
        // Both rows run in the same window and app, so each run has to close its menu before the
        // next begins.
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1600, 1000);
        QTest::newRow("narrow") << QSize(420, 700);
    }
    void badgeCoversNothing()
    {
        QFETCH(QSize, size);
        QQuickWindow* window = app->window();
        window->resize(size);
        QQuickItem* box = findItem(window, QStringLiteral("buildInfoBadge"));
        QVERIFY(box);
        // A resize takes effect over some rounds of the event loop. The badge's lower edge settles
        // 4 above the window's bottom, at 996 for a height of 1000 and 696 for 700; its top is
        // measured only after that.
        QVERIFY(waitFor([&] { return box->mapToScene(QPointF(0, box->height())).y() == size.height() - 4; }));
        const qreal badgeTop = box->mapToScene(QPointF(0, 0)).y();
        // Scene coordinates, so that items with different parents can be compared.
        const auto bottomOf = [](QQuickItem* item) { return item->mapToScene(QPointF(0, item->height())).y(); };

        QQuickItem* page = findItem(window, QStringLiteral("loginScreen"));
        QVERIFY(page);
        // Rules out a page not yet laid out: with no height it would end above the badge and pass
        // the next check without showing anything.
        QVERIFY(waitFor([&] { return bottomOf(page) > size.height() / 2; }));
        QVERIFY2(bottomOf(page) <= badgeTop, qPrintable(QString::number(bottomOf(page))));

        ch::ViewRoutines::instance()->showAppSnackBar(QStringLiteral("Saved"));
        QQuickItem* snack = nullptr;
        // The item may exist before it is shown, so being found is not enough.
        QVERIFY(waitFor([&] { return (snack = findItem(window, QStringLiteral("snackBarContent"))) && snack->isVisible(); }));
        // Retried until the position fits, as the snack bar may still be moving when it becomes
        // visible; it comes to rest 4 above the badge.
        QTRY_COMPARE(bottomOf(snack), badgeTop - 4);

        // Opened 2 above the window's bottom, at 998 of 1000 in the wide row, which is below the
        // badge's lower edge, so the menu has to move up to keep clear. The QPointer turns null if
        // the result is deleted.
        QPointer<ch::ViewResult> menu = ch::ViewRoutines::instance()->showAppMenu(
            page, {QVariantMap{{"text", "One"}, {"value", 1}}, QVariantMap{{"text", "Two"}, {"value", 2}}},
            QVariantMap{{"globalPosition", QPointF(size.width() / 2, size.height() - 2)}});
        QQuickItem* entry = nullptr;
        // The class check passes over other items with the same text, such as a label inside the
        // entry. "Two" is the last entry, so its lower edge stands for the end of the menu's
        // entries.
        QVERIFY(waitFor([&] {
            const auto items = window->contentItem()->findChildren<QQuickItem*>();
            for (QQuickItem* i : items)
                if (i->property("text").toString() == QLatin1String("Two") && i->inherits("QQuickMenuItem") && i->isVisible())
                    entry = i;
            return entry != nullptr;
        }));
        QTRY_VERIFY2(bottomOf(entry) <= badgeTop, qPrintable(QStringLiteral("%1 > %2").arg(bottomOf(entry)).arg(badgeTop)));
        QVERIFY(ch::ViewRoutines::instance()->popRoot());
        // The result may be deleted or just marked done once the menu closes; either one ends the
        // wait.
        QVERIFY(waitFor([&] { return !menu || menu->isDone(); }));
    }
};

QTEST_MAIN(RootViewTest)
#include "RootViewTest.moc"
