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
public:
    using QObject::QObject;
    QString appName() const;
    QString fullDisplayString() const;
    QString applicationTitle() const;
};

} // namespace ch
