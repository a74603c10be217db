#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The build facts for views (`AppBuildInfo.fullDisplayString` in QML).
class BuildInfoObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppBuildInfo)
    QML_SINGLETON
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString fullDisplayString READ fullDisplayString CONSTANT)
    Q_PROPERTY(QString applicationTitle READ applicationTitle CONSTANT)
    // The client runs as a sandboxed package ("FLATPAK_ID" is set, whatever its value).
    Q_PROPERTY(bool inFlatpak READ inFlatpak CONSTANT)
public:
    using QObject::QObject;
    QString appName() const;
    QString fullDisplayString() const;
    QString applicationTitle() const;
    bool inFlatpak() const { return qEnvironmentVariableIsSet("FLATPAK_ID"); }
};

} // namespace ch
