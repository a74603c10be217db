#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

#include "QmlModules.h"

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/CorvidHall/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
