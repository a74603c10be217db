#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The bytes of one reported image, fetched from its short-lived link through the plain media
// client (no token goes along, the image answer limit holds). The view decodes them scaled down
// within the allocation limit, so a huge image costs no more than the size it is drawn at.
class InspectorImageLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(QByteArray bytes READ bytes NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
public:
    explicit InspectorImageLoader(QObject* parent = nullptr) : QObject(parent) {}

    QString source() const { return source_; }
    void setSource(const QString& source);
    QByteArray bytes() const { return bytes_; }
    bool loading() const { return loading_; }
    bool failed() const { return failed_; }

signals:
    void changed();

private:
    QString source_;
    QByteArray bytes_;
    bool loading_ = false;
    bool failed_ = false;
    int generation_ = 0;
};

// Hands the link of a reported file to the system only when it is an https address (or plain
// http on this machine's loopback, where the local service serves): a file:, smb: or custom
// scheme link from a hostile upload never reaches the shell.
class InspectorLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    static bool isOpenable(const QString& url);
    // False when the link was refused or the system could not open it.
    Q_INVOKABLE bool openDownload(const QString& url) const;
};

} // namespace ch
