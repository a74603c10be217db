#pragma once

#include "core/state/AliveToken.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The short-lived download address of an attachment, for the attachment views: asked of the
// community server (or, for a direct message, the global service) when `resolve()` is called.
// Only http and https addresses count; anything else is a failure.
class AttachmentUrl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString attachmentId READ attachmentId WRITE setAttachmentId NOTIFY attachmentIdChanged)
    Q_PROPERTY(bool isDm READ isDm WRITE setIsDm NOTIFY attachmentIdChanged)
    Q_PROPERTY(QString url READ url NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
public:
    using QObject::QObject;

    QString attachmentId() const { return attachmentId_; }
    void setAttachmentId(const QString& id);
    bool isDm() const { return isDm_; }
    void setIsDm(bool isDm);
    QString url() const { return url_; }
    bool busy() const { return busy_; }
    bool failed() const { return failed_; }

    // Asks for a fresh address (the API keeps one for 50 s); `resolved` or `failedToResolve`
    // follows. A call while one runs is ignored.
    Q_INVOKABLE void resolve();

signals:
    void attachmentIdChanged();
    void stateChanged();
    void resolved(const QString& url);
    // `error`: why the lookup failed; empty when it answered without a usable address.
    void failedToResolve(const QString& error);

private:
    QCoro::Task<void> run();

    QString attachmentId_;
    bool isDm_ = false;
    QString url_;
    bool busy_ = false;
    bool failed_ = false;
    AliveFlag alive_;
};

} // namespace ch
