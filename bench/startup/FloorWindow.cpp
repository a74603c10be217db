// The floor of the start-up benchmark: the smallest Qt Quick window of the client's size that
// prints the same first-frame line.
#include <QGuiApplication>
#include <QQuickView>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.resize(1280, 800);
    view.setColor(QColor(0x1E, 0x22, 0x2A));
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [] {
        std::fprintf(stderr, "[startup] first frame\n");
        std::fflush(stderr);
    }, Qt::SingleShotConnection);
    view.show();
    return app.exec();
}
