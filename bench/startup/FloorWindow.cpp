// The floor of the start-up benchmark: the smallest client of the same kind, a QML window with the
// sign-in page's controls in the Material style, loaded through the QML engine, printing the same
// first-frame line as the client.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/floor/FloorWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::fprintf(stderr, "[startup] first usable frame\n");
        std::fflush(stderr);
    }, Qt::SingleShotConnection);
    return app.exec();
}
