#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "QmlModules.h"
#include "core/audio/NativeAudio.h"
#include "core/desktop/SingleInstance.h"
#include "core/desktop/TerminationSignals.h"
#include "core/diagnostics/ErrorLog.h"
#include "core/diagnostics/GuardedApplication.h"
#include "core/overlay/OverlayProcess.h"
#include "core/update/UpdaterStartup.h"

Q_LOGGING_CATEGORY(lcStartup, "corvidhall.startup")

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains(QStringLiteral("--overlay")))
        return ch::runOverlayProcess();

    ch::GuardedApplication app(argc, argv);
    ch::ensureNativeAudio();
    ch::handleUpdaterStartup(arguments);
    ch::ensureSingleInstance(arguments);
    ch::initErrorLog();
    ch::installTerminationHandler([] { QCoreApplication::quit(); });

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    ch::attachEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/CorvidHall/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first())) {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
            qCDebug(lcStartup).noquote() << QStringLiteral("[startup] first frame");
        }, Qt::SingleShotConnection);
    }
    return app.exec();
}
