// The user settings of a signed-in client, offscreen, against the local service in process:
//   - opening the "User Settings" overlay: from the call to the first frame that shows the
//     account panel (the first category), then closing it again;
//   - the sessions screen with 200 sessions: from the list's arrival to the frame that shows it,
//     beside the 16.7 ms budget of one frame at 60 Hz, and beside a frame of the same window
//     with nothing changed (the offscreen renderer's own cost on this machine), and the
//     processor time the client spent in that span.
// Prints the minimum and the median of each.
//   build/bench/settings/bench_settings [rounds]
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "QmlModules.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/ResilientSecureStorage.h"
#include "core/storage/SecureStore.h"
#include "core/theme/AppTheme.h"
#include "core/ui/ViewRoutines.h"
#include "devservice/DevService.h"
#include "devservice/world/AccountData.h"
#include "features/settings/SessionsModel.h"

using namespace ch;

namespace {

// Starts a demo service in this process, signs a real API client in to it and drives the settings
// screens in an offscreen window. The order matters: the sessions are created before the sign-in,
// the container is set application-wide before any QML loads, and the sign-in is complete before a
// screen opens. Each timed step ends at a frameSwapped signal, and each screen is closed and
// awaited before the next round. A setup step or screen that fails ends the run with 1; the times
// themselves do not affect the exit code.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Processor time of the whole process: on a loaded machine the wall clock also counts the time
// other programs held the cores, while this counts only the client's own work (the renderer's
// worker threads included).
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Needs at least one sample, since the minimum is read through the iterator without a check.
void report(const char* what, const std::vector<double>& v, const char* unit)
{
    std::printf("%-52s min %8.3f  median %8.3f %s  (%zu samples)\n", what, *std::min_element(v.begin(), v.end()),
                median(v), unit, v.size());
}

// Searches depth first through the visual tree, the item itself before its children, and returns
// the first match. Hidden items are found too, so callers that need a visible one must check that
// themselves.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// Waits for the first frame after `shown` holds.
template<typename F>
bool frameWhen(QQuickWindow* window, F shown, int timeoutMs = 5000)
{
    // The condition is tested only after a frame has been swapped, so a true result means that a
    // frame was drawn since the call. The time limit is checked between waits of up to 200 ms and
    // can be overrun by about that much.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QSignalSpy frame(window, &QQuickWindow::frameSwapped);
        window->update();
        if (!frame.wait(200))
            continue;
        if (shown())
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin when the application object is constructed, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppTheme::applyDark();
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 20;

    devservice::DevService service;
    service.world().seedDemo();
    if (!service.start(0))
        return 1;
    devservice::User* demo = service.world().userByEmail(QStringLiteral("demo@corvidhall.test"));
    auto& accounts = service.world().part<devservice::AccountData>();
    // These 199 and the session of the sign-in below make the 200 that the list is checked for.
    for (int i = 0; i < 199; ++i) {
        devservice::TokenPair tokens;
        tokens.accessToken = devservice::World::newId();
        tokens.refreshToken = devservice::World::newId();
        // The reference is used at once and not kept past the next startSession call.
        devservice::SignInSession& s = accounts.startSession(demo->userId, tokens, QStringLiteral("Device-%1 Windows").arg(i),
                                                              QStringLiteral("198.51.100.%1").arg(i % 250));
        s.city = QStringLiteral("Berlin");
        s.country = QStringLiteral("Germany");
    }

    QTemporaryDir dir;
    const QString url = service.globalUrl();
    qputenv("CORVIDHALL_GLOBAL_URL", url.toUtf8());
    // Preferences go to the temporary directory and the secure store lives in memory, so the run
    // begins without a saved sign-in and leaves none behind.
    ProviderContainer container({
        overrideWithValue(preferenceStoreProvider, std::make_shared<PreferenceStore>(dir.filePath("p.ini"))),
        overrideWithValue(secureStoreProvider, std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>())),
        overrideWith(apiClientProvider, [url](Ref& ref) -> std::shared_ptr<ApiClient> {
            // The callback keeps the container's address rather than `ref`, which is only a
            // parameter of this factory.
            ProviderContainer* c = &ref.container();
            return std::make_shared<RealApiClient>(*c, [c] { return activeCsBaseUrl(*c); }, url);
        }),
    });
    ProviderContainer::setApp(&container);
    AuthNotifier& auth = container.read(authNotifierProvider.notifier());
    // Startup has to end first, so that it does not run alongside the login and change the same
    // state.
    if (!QTest::qWaitFor([&] { return auth.startupFinished(); }, 10000))
        return 1;
    // What login returns is kept but not read; success is judged by the state of the auth
    // provider, awaited next.
    [[maybe_unused]] auto signIn = auth.login(QStringLiteral("demo@corvidhall.test"), QStringLiteral("demo-password"));
    if (!QTest::qWaitFor([&] { return isAuthenticated(container.read(authNotifierProvider)); }, 10000)) {
        std::fprintf(stderr, "no sign-in\n");
        return 1;
    }

    QFile host(dir.filePath(QStringLiteral("Host.qml")));
    host.open(QIODevice::WriteOnly);
    host.write("import QtQuick\nimport CorvidHall.Ui\nItem {\n  Rectangle { anchors.fill: parent; color: '#1E222A' }\n"
               "  ViewHost { root: true; anchors.fill: parent }\n}\n");
    // Closing writes out the buffered text; the view could otherwise load an incomplete file.
    host.close();
    QQuickView view;
    // Must precede setSource, because the host file's import is resolved while it loads.
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl::fromLocalFile(host.fileName()));
    // A local file loads synchronously, so the status is already final here.
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1400, 900);
    view.show();
    // Takes the cost of the window's first frame out of the first sample.
    frameWhen(&view, [] { return true; });

    ViewRoutines& ui = *ViewRoutines::instance();
    std::vector<double> opening;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        ui.showSettingsOverlay(QStringLiteral("qrc:/CorvidHall/Settings/SettingsScreen.qml"), QStringLiteral("User Settings"));
        // The panel can exist before it has been laid out, so a height above 0 is required as well
        // as visibility.
        if (!frameWhen(&view, [&] {
                QQuickItem* panel = findItem(view.contentItem(), QStringLiteral("accountPanel"));
                return panel && panel->isVisible() && panel->height() > 0;
            })) {
            std::fprintf(stderr, "the overlay did not show its first category\n");
            return 1;
        }
        opening.push_back(t.nsecsElapsed() / 1e6);
        ui.popRoot();
        // The next round must not find the old screen's panel, which would end its wait too early.
        frameWhen(&view, [&] { return !findItem(view.contentItem(), QStringLiteral("settingsScreen")); });
    }
    report("settings overlay: open to the first category shown", opening, "ms");

    // The baseline for the list figures: a requested frame with no change to draw.
    std::vector<double> idleFrame;
    for (int r = 0; r < rounds; ++r) {
        QSignalSpy frame(&view, &QQuickWindow::frameSwapped);
        QElapsedTimer t;
        t.start();
        view.update();
        if (!frame.wait(2000))
            return 1;
        idleFrame.push_back(t.nsecsElapsed() / 1e6);
    }
    report("unchanged window: update to its frame", idleFrame, "ms");

    std::vector<double> listFrame;
    std::vector<double> listCpu;
    for (int r = 0; r < rounds; ++r) {
        ViewResult* screen = ui.pushFullscreenModal(QStringLiteral("qrc:/CorvidHall/Settings/SessionsScreen.qml"));
        SessionsModel* model = nullptr;
        // The lambda also fills `model`, which stays null until the screen exists and has its
        // property set.
        const bool shown = QTest::qWaitFor([&] {
            QQuickItem* s = findItem(view.contentItem(), QStringLiteral("sessionsScreen"));
            model = s ? s->property("model").value<SessionsModel*>() : nullptr;
            return model != nullptr;
        }, 5000);
        if (!shown)
            return 1;
        QElapsedTimer t;
        double cpuAtArrival = 0;
        bool arrived = false;
        // The handler must be connected before the list arrives, as the clock starts only at a
        // change that finds loading finished. `arrived` keeps later changes from restarting it.
        QObject::connect(model, &SessionsModel::stateChanged, model, [&] {
            if (!model->loading() && !arrived) {
                arrived = true;
                t.start();
                cpuAtArrival = cpuMs();
            }
        });
        if (!QTest::qWaitFor([&] { return arrived; }, 10000))
            return 1;
        // Checked before the sample is stored: a failed load also ends loading, and its short list
        // would give a flattering time.
        if (model->count() < 200) {
            std::fprintf(stderr, "only %d sessions: %s\n", model->count(), qPrintable(model->error()));
            return 1;
        }
        QSignalSpy frame(&view, &QQuickWindow::frameSwapped);
        frame.wait(2000);
        // The clock was started in the handler above, so the request and its answer are not
        // included.
        listFrame.push_back(t.nsecsElapsed() / 1e6);
        listCpu.push_back(cpuMs() - cpuAtArrival);
        screen->close();
        // Waits until the screen is gone, so that the next round's search finds the new screen and
        // its model.
        frameWhen(&view, [&] { return !findItem(view.contentItem(), QStringLiteral("sessionsScreen")); });
    }
    report("sessions list of 200: arrival to its frame (16.7 budget)", listFrame, "ms");
    report("  the same, processor time of the client's threads", listCpu, "ms");
    // The container is a local of main, so the global pointer is cleared before it is destroyed.
    ProviderContainer::setApp(nullptr);
    return 0;
}
