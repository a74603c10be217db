// From showInviteDialog to the link shown in the dialog, in an offscreen window against the
// local service in process, signed in as the demo account: min and median over the rounds for a
// server link (nothing to ask), for an invite code (one mint), and for the mint's round trip
// alone, so that the dialog's own share is the difference.

#include "QmlModules.h"
#include "app/FeatureWiring.h"
#include "core/api/ServerApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"
#include "core/theme/AppTheme.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/DevService.h"
#include "features/servers/ServerDialogs.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace ch;

namespace {

// Spins the event loop until `done` holds (checked every millisecond) or 10 s passed.
bool waitFor(const std::function<bool()>& done)
{
    // The service lives in this process, so waiting has to keep the event loop running rather than
    // block the thread.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        drainMicrotasks();
        if (done())
            loop.quit();
    });
    // The first check comes one tick after the start, so a measured time can carry about a
    // millisecond of polling. The dialog rounds and the bare mint both wait this way, which keeps
    // them comparable.
    poll.start(1);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked once more because the loop also ends on the timeout; the result is the state at the
    // end, not the reason for leaving.
    return done();
}

// The token pair is taken by value so that the coroutine keeps its own copy across suspensions.
// The store is only referenced and must outlive the task.
QCoro::Task<void> store(InMemorySecureStore& secure, devservice::TokenPair pair)
{
    co_await secure.write(ResilientSecureStorage::accessTokenKey, pair.accessToken);
    co_await secure.write(ResilientSecureStorage::refreshTokenKey, pair.refreshToken);
}

// Searches all descendants of the window's content and reads the link from the dialog's model. The
// result is empty while there is no dialog, no model or no link yet, which is what the rounds poll
// for.
QString activeLinkOf(QQuickView& view)
{
    for (QQuickItem* item : view.contentItem()->findChildren<QQuickItem*>()) {
        if (item->objectName() == QLatin1String("inviteDialog")) {
            if (QObject* model = item->property("model").value<QObject*>())
                return model->property("activeLink").toString();
        }
    }
    return {};
}

// Needs at least one value, since front() is read unchecked; main runs three rounds or more. With
// 30 rounds the median is index 15, the sixteenth smallest.
void report(const char* name, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s min %7.2f ms   median %7.2f ms   (%zu rounds)\n", name, ms.front(), ms[ms.size() / 2], ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppTheme::applyDark();
    const int rounds = argc > 1 ? std::max(3, QString::fromLatin1(argv[1]).toInt()) : 30;

    devservice::DevService service;
    service.world().seedDemo();
    if (!service.start(0)) {
        std::fprintf(stderr, "cannot start the local service\n");
        return 1;
    }
    qputenv("CORVIDHALL_GLOBAL_URL", service.globalUrl().toUtf8());
    QTemporaryDir dir;
    auto secure = std::make_shared<InMemorySecureStore>();
    // Looks up the demo user that seedDemo created, and stores the tokens before the container
    // that uses this store is built.
    store(*secure, service.control().issueTokens(service.world().userByHandle(QStringLiteral("demo"))->userId));
    ProviderContainer container(featureWiring({
        overrideWithValue(preferenceStoreProvider, std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("p.ini")))),
        overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(secure)),
    }));
    ProviderContainer::setApp(&container);
    // Read for its effect, as the result is dropped; the wait below then holds until the server
    // list has entries.
    container.read(authNotifierProvider.notifier());
    if (!waitFor([&] { return !container.read(serverProvider).servers.isEmpty(); })) {
        std::fprintf(stderr, "the server list did not load\n");
        return 1;
    }
    QString serverId;
    for (const Server& s : container.read(serverProvider).servers)
        if (s.handle() == QStringLiteral("rookery"))
            serverId = s.serverId();
    container.read(serverProvider.notifier()).selectServer(serverId);

    QFile host(dir.filePath(QStringLiteral("Host.qml")));
    host.open(QIODevice::WriteOnly);
    host.write("import QtQuick\nimport CorvidHall.Ui\nItem { ViewHost { root: true; anchors.fill: parent } }\n");
    // Closing flushes the buffered text to disk before the view loads the file.
    host.close();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1200, 900);
    view.setSource(QUrl::fromLocalFile(host.fileName()));
    view.show();

    // Runs all rounds for one slug: "rookery" gives the server link, a null string leads to a
    // minted invite.
    const auto openRounds = [&](const QString& slug) {
        std::vector<double> ms;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer timer;
            timer.start();
            ViewResult* result = showInviteDialog(serverId, slug);
            if (!waitFor([&] { return !activeLinkOf(view).isEmpty(); }))
                std::fprintf(stderr, "no link shown\n");
            // Taken before the dialog is closed, so closing does not count.
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            result->close();
            // The next round polls for any non-empty link, so this dialog has to be done first, or
            // its old link could end that wait at once.
            waitFor([&] { return result->isDone(); });
        }
        return ms;
    };
    report("open -> server link shown", openRounds(QStringLiteral("rookery")));
    report("open -> minted invite link shown", openRounds(QString()));

    std::vector<double> trips;
    const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
    for (int i = 0; i < rounds; ++i) {
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
        // named variable that lives until the wait below is over. A temporary would be gone when
        // the coroutine resumes.
        auto mint = [&]() -> QCoro::Task<void> {
            co_await api->servers()->createInvite(serverId, std::nullopt, std::nullopt);
            done = true;
        };
        auto task = mint();
        waitFor([&] { return done; });
        trips.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report("mint round trip alone", trips);
    // The container is a local of main, so the global pointer to it is cleared before it is
    // destroyed.
    ProviderContainer::setApp(nullptr);
    return 0;
}
