// The floor of the overlay benchmark: a bare transparent QML window in its own process that
// prints the overlay's ready line after its first frame and lives as long as its input.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/floor/OverlayFloor.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    bool framed = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&framed] {
        if (framed)
            return;
        framed = true;
        std::puts("@@CHOVL@@{\"v\":1,\"type\":\"ready\"}");
        std::fflush(stdout);
    }, Qt::QueuedConnection);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[4096];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);
        }
    });
    return app.exec();
}
