#include <QQuickStyle>
#include <QQuickWindow>

#include "app/CorvidHallApp.h"
#include "app/FeatureWiring.h"
#include "core/deeplink/DeepLinks.h"
#include "core/desktop/DesktopShell.h"
#include "core/desktop/SingleInstance.h"
#include "core/desktop/TerminationSignals.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/ErrorLog.h"
#include "core/diagnostics/GuardedApplication.h"
#include "core/lifecycle/StartupMemory.h"
#include "core/notifications/PlatformNotifier.h"
#include "core/overlay/OverlayProcess.h"
#include "app/MediaEngineChoice.h"
#include "app/RoleAssignmentLink.h"
#include "app/SoundboardVoiceLink.h"
#include "core/input/Hotkeys.h"
#include "platform/GlobalKeys.h"
#include "features/calls/CallLinks.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/update/Updater.h"
#include "QmlModules.h"

namespace {

// The chat client's start-up, each step finished before the next.
int runChatClient(int argc, char* argv[], const QStringList& arguments)
{
    // Qt Multimedia's ffmpeg backend (camera lists): the one the client is tested with, where the
    // GStreamer one needs plugins a desktop may lack.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // Start-up runs the event loop for a moment before the main loop (the stored session is read
    // before the window is made); a termination asked for in that moment still ends the client.
    bool terminated = false;
    ch::GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CorvidHall"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("CorvidHall"));
    qCDebug(lcApp) << "[startup] application made";
    // The container and the root view live until the event loop ends; they go before the
    // application object, the root view first.
    std::unique_ptr<ch::ProviderContainer> container;
    std::unique_ptr<ch::CorvidHallApp> root;
    try {
        // A start for a lifecycle hook of the update framework ends here.
        if (!ch::handleUpdaterStartup(arguments))
            return 0;
        container = std::make_unique<ch::ProviderContainer>(ch::featureWiring());
        ch::ProviderContainer::setApp(container.get());
        QQuickStyle::setStyle(QStringLiteral("Material"));
        ch::AppTheme::applyDark();
        root = std::make_unique<ch::CorvidHallApp>(*container, arguments);
        // The window's types compile in the background from here on, while the rest starts.
        root->startLoading();
        // A second start that handed over to the running copy ends here.
        if (!ch::ensureSingleInstance(arguments))
            return 0;
        ch::initErrorLog();
        ch::installTerminationHandler([&terminated] {
            terminated = true;
            // Not quit(): that first asks every window to close, and the main window only hides.
            QCoreApplication::exit(0);
        });
        ch::initNotifications();
        ch::chooseMediaEngine(*container);
        ch::installSoundboardIgnoreService(*container);
        ch::installRoleAssignmentService(*container);
        ch::installDmCalls(*container);
        // Hotkeys reach the client also while another program is in front, where the desktop allows.
        container->read(ch::hotkeyServiceProvider)->setGlobalGrab(ch::platform::createGlobalKeyGrab());
        if (!root->run())
            return 1;
        ch::initDesktopShell(*container, root->window());
        ch::settleMemoryAfterStartup(root->window());
        // Once per process, now that the router exists.
        ch::initDeepLinks(root->router(), arguments);
    } catch (...) {
        ch::reportClientError(std::current_exception(), QString(), QStringLiteral("start-up"), {}, false,
                              QStringLiteral("fatal"));
    }
    const int exitCode = terminated ? 0 : app.exec();
    root.reset();
    ch::ProviderContainer::setApp(nullptr);
    container.reset();
    return exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains(QStringLiteral("--overlay")))
        return ch::runOverlayProcess(argc, argv);
    return runChatClient(argc, argv, arguments);
}
