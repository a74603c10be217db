#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ch {

// Where the client's file dialogs open: the user's pictures folder when there is one, else the
// home folder (never the process's working directory, which means nothing to the user).
class FileDialogFolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl start READ start CONSTANT)
public:
    using QObject::QObject;

    static QUrl start();
};

} // namespace ch
