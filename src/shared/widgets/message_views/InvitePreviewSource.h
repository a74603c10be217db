#pragma once

#include "core/state/AliveToken.h"
#include "models/ServerRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// The invite card's data and actions: the preview of an invite code, asked of the selected
// community server (kept for the run once it answered; a failure is asked again the next time a
// card is made), and joining or opening the invited server.
class InvitePreviewSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // Shown: a valid preview is known.
    Q_PROPERTY(bool shown READ shown NOTIFY previewChanged)
    Q_PROPERTY(QString serverId READ serverId NOTIFY previewChanged)
    Q_PROPERTY(QString serverName READ serverName NOTIFY previewChanged)
    Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY previewChanged)
    Q_PROPERTY(qint64 memberCount READ memberCount NOTIFY previewChanged)
    // -1 when the server gave none.
    Q_PROPERTY(qint64 onlineCount READ onlineCount NOTIFY previewChanged)
    Q_PROPERTY(bool accepting READ accepting NOTIFY previewChanged)
    Q_PROPERTY(bool alreadyMember READ alreadyMember NOTIFY previewChanged)
    Q_PROPERTY(bool joining READ joining NOTIFY joiningChanged)
public:
    using QObject::QObject;

    QString code() const { return code_; }
    void setCode(const QString& code);
    bool shown() const { return preview_ && preview_->valid(); }
    QString serverId() const { return preview_ ? preview_->serverId() : QString(); }
    QString serverName() const { return preview_ ? preview_->serverName() : QString(); }
    QString iconUrl() const { return preview_ ? preview_->iconThumbUrl().value_or(QString()) : QString(); }
    qint64 memberCount() const { return preview_ ? preview_->memberCount() : 0; }
    qint64 onlineCount() const { return preview_ && preview_->onlineCount() ? *preview_->onlineCount() : -1; }
    bool accepting() const { return preview_ && preview_->accepting(); }
    bool alreadyMember() const { return preview_ && preview_->alreadyMember(); }
    bool joining() const { return joining_; }

    Q_INVOKABLE void join();
    Q_INVOKABLE void open();

signals:
    void codeChanged();
    void previewChanged();
    void joiningChanged();
    // A join failed: the snack bar text.
    void joinFailed(const QString& text);

private:
    QCoro::Task<void> fetch(QString code);
    QCoro::Task<void> runJoin();

    QString code_;
    std::optional<InvitePreview> preview_;
    bool joining_ = false;
    AliveFlag alive_;
};

} // namespace ch
