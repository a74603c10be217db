#pragma once

// The authentication pages as the client shows them: the local service in process, a provider
// container with the real sign-in notifier (tokens in memory, preferences in a temporary file),
// the router bound to the sign-in state, and the real RouterView with a root view host in an
// offscreen window. Tests type into the fields and click the buttons.

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/FeatureWiring.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/RouterBinding.h"
#include "core/locale/LanguageController.h"
#include "core/locale/LocaleNotifier.h"
#include "core/router/RouterProvider.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"
#include "core/ui/ViewRoutines.h"
#include "support/DevServiceFixture.h"

namespace ch::test {

class AuthScreenHarness {
public:
    // The local service is shared by the harnesses of one test run, as the client reads its
    // address once per process; each harness starts it with no faults and an empty journal.
    static DevServiceFixture& sharedService()
    {
        // Never destroyed: it must not outlive the application object in a static destructor.
        static DevServiceFixture* fixture = new DevServiceFixture;
        return *fixture;
    }

    enum class Stores {
        Test,   // tokens in memory, preferences in a temporary file
        System, // the client's own: the Secret Service and the preferences of the user's profile
    };

    explicit AuthScreenHarness(const QString& firstLocation = QStringLiteral("/login"), Stores stores = Stores::Test)
        : service(sharedService())
    {
        service.control().clearFaults();
        service.control().clearJournal();
        QVERIFY2(dir.isValid(), "no temporary directory");
        qputenv("CORVIDHALL_GLOBAL_URL", service.globalUrl().toUtf8());
        preferences = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("preferences.ini")));
        secure = std::make_shared<InMemorySecureStore>();
        std::vector<Override> overrides = featureWiring();
        if (stores == Stores::Test) {
            overrides.push_back(overrideWithValue(preferenceStoreProvider, preferences));
            overrides.push_back(overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(secure)));
        }
        container = std::make_unique<ProviderContainer>(overrides);
        ProviderContainer::setApp(container.get());
        router = container->read(routerProvider);
        binding = bindRouterToAuthState(*container);
        language = std::make_unique<LanguageController>();
        language->setSystemLanguages({QStringLiteral("en-US")});
        language->follow(*container);

        QFile host(dir.filePath(QStringLiteral("Host.qml")));
        QVERIFY(host.open(QIODevice::WriteOnly));
        host.write("import QtQuick\nimport CorvidHall.Router\nimport CorvidHall.Ui\n"
                   "Item {\n  id: host\n  property var router\n"
                   "  RouterView { anchors.fill: parent; router: host.router }\n"
                   "  ViewHost { root: true; anchors.fill: parent }\n}\n");
        host.close();

        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        language->registerEngine(view->engine());
        view->setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(router.get())}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(800, 1100);
        view->setSource(QUrl::fromLocalFile(host.fileName()));
        QVERIFY2(view->status() == QQuickView::Ready, qPrintable(view->errors().isEmpty() ? QString() : view->errors().first().toString()));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Start-up settles: without a stored session on the sign-in page.
        QTRY_VERIFY(!std::holds_alternative<AuthInitial>(state()) && !std::holds_alternative<AuthLoading>(state()));
        if (std::holds_alternative<AuthUnauthenticated>(state()))
            QTRY_COMPARE(router->location(), QStringLiteral("/login"));
        else
            QTRY_VERIFY(router->location() != QLatin1String("/splash"));
        settle();
        if (firstLocation != router->location())
            go(firstLocation);
        ready = true;
    }

    ~AuthScreenHarness()
    {
        view.reset();
        binding.cancel();
        language.reset();
        router.reset();
        drainMicrotasks();
        ProviderContainer::setApp(nullptr);
        container.reset();
    }

    const AuthState& state() { return container->read(authNotifierProvider); }
    AuthNotifier& notifier() { return container->read(authNotifierProvider.notifier()); }
    devservice::Control& control() { return service.control(); }

    void go(const QString& location)
    {
        router->go(location);
        drainMicrotasks();
        settle();
    }

    // Waits until the page transition of the root navigator has ended.
    void settle()
    {
        QQuickItem* stack = view->rootObject()->findChild<QQuickItem*>(QStringLiteral("routerRootStack"));
        QTRY_VERIFY(stack && !stack->property("busy").toBool());
    }

    // The item of that object name on the current top-level page (null when there is none).
    QQuickItem* item(const QString& name)
    {
        QQuickItem* stack = view->rootObject()->findChild<QQuickItem*>(QStringLiteral("routerRootStack"));
        QQuickItem* current = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
        if (!current)
            return nullptr;
        return findItem(current, name);
    }

    // Searches the visual children too: delegates of repeaters are not QObject children.
    static QQuickItem* findItem(QQuickItem* root, const QString& name)
    {
        if (!root)
            return nullptr;
        if (root->objectName() == name)
            return root;
        if (auto* child = root->findChild<QQuickItem*>(name))
            return child;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    // A property of the named item (invalid when there is no such item).
    QVariant property(const QString& name, const char* property)
    {
        QQuickItem* i = item(name);
        return i ? i->property(property) : QVariant();
    }

    // The model of the current page (its `model` property).
    QObject* model(const QString& page)
    {
        QQuickItem* screen = item(page);
        return screen ? screen->property("model").value<QObject*>() : nullptr;
    }

    QString text(const QString& name)
    {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }

    // Visible, and for a text line holding text (message lines keep their room while empty).
    bool shown(const QString& name)
    {
        QQuickItem* i = item(name);
        if (!i || !i->isVisible())
            return false;
        const QVariant text = i->property("text");
        return !text.isValid() || !text.toString().isEmpty();
    }

    bool enabled(const QString& name)
    {
        QQuickItem* i = item(name);
        return i && i->isEnabled();
    }

    // Focuses the field and types `text` key by key, as a person would.
    void type(const QString& field, const QString& text)
    {
        QQuickItem* i = item(field);
        QVERIFY2(i, qPrintable(field));
        i->forceActiveFocus();
        QTRY_VERIFY(i->hasActiveFocus());
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Selects everything in the field and types over it.
    void retype(const QString& field, const QString& text)
    {
        QQuickItem* i = item(field);
        QVERIFY2(i, qPrintable(field));
        QMetaObject::invokeMethod(i, "selectAll");
        i->forceActiveFocus();
        QTest::keyClick(view.get(), Qt::Key_Backspace);
        type(field, text);
    }

    void pressEnter(const QString& field)
    {
        QQuickItem* i = item(field);
        QVERIFY2(i, qPrintable(field));
        i->forceActiveFocus();
        QTest::keyClick(view.get(), Qt::Key_Return);
    }

    // A mouse click in the middle of the item (nothing happens on a disabled one).
    void click(const QString& name)
    {
        settle();
        QQuickItem* i = item(name);
        QVERIFY2(i && i->isVisible(), qPrintable(name));
        const QPointF centre = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void setLanguage(const QString& code)
    {
        container->read(localeProvider.notifier()).setLocale(code);
        drainMicrotasks();
        QCoreApplication::processEvents();
    }

    // Requests of that method whose path ends with `pathEnd`.
    QList<devservice::JournalEntry> requests(const QByteArray& method, const QString& pathEnd)
    {
        QList<devservice::JournalEntry> out;
        for (const devservice::JournalEntry& e : service.control().journal()) {
            if (e.method == method && e.path.endsWith(pathEnd))
                out << e;
        }
        return out;
    }

    QString snackBarText() { return ViewRoutines::instance()->snackBars()->text(); }

    DevServiceFixture& service;
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<InMemorySecureStore> secure;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<Router> router;
    Subscription binding;
    std::unique_ptr<LanguageController> language;
    std::unique_ptr<QQuickView> view;
    bool ready = false;
};

// A fault that answers the next matching request with `reply` instead of the route.
inline devservice::Fault answerWith(const QByteArray& method, const QString& path, devservice::Reply reply, int count = 1)
{
    devservice::Fault fault;
    fault.method = method;
    fault.path = path;
    fault.listener = QStringLiteral("global");
    fault.count = count;
    fault.reply = std::move(reply);
    return fault;
}

} // namespace ch::test
