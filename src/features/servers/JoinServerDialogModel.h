#pragma once

#include "features/servers/ServerViewModel.h"
#include "models/Server.h"

#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace ch {

// The join-by-handle dialog: looks a server up by its handle on the global service (giving up
// after 10 s), shows what it found, and joins it without an invite code; then the server list is
// reloaded, the server selected and shown.
class JoinServerDialogModel : public ServerViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool lookingUp READ lookingUp NOTIFY changed)
    Q_PROPERTY(bool joining READ joining NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(QString resultName READ resultName NOTIFY changed)
    Q_PROPERTY(QString resultHandle READ resultHandle NOTIFY changed)
    Q_PROPERTY(bool resultOffline READ resultOffline NOTIFY changed)
    Q_PROPERTY(bool alreadyJoined READ alreadyJoined NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kLookupLimit{10000};

    explicit JoinServerDialogModel(QObject* parent = nullptr);
    ~JoinServerDialogModel() override;

    bool lookingUp() const { return lookingUp_; }
    bool joining() const { return joining_; }
    QString errorText() const { return errorText_; }
    bool hasResult() const { return result_.has_value(); }
    QString resultName() const { return result_ ? result_->name() : QString(); }
    QString resultHandle() const { return result_ ? result_->handle() : QString(); }
    bool resultOffline() const { return result_ && result_->status() == QLatin1String("offline"); }
    bool alreadyJoined() const { return alreadyJoined_; }

    // "Look Up" and Enter in the field; blank text does nothing.
    Q_INVOKABLE void lookUp(const QString& text);
    // "Join Server", only with a result.
    Q_INVOKABLE void join();

signals:
    void changed();
    // The dialog closes itself on this (after a join).
    void closeRequested();

private:
    QCoro::Task<void> runLookup(QString handle);
    QCoro::Task<void> runJoin();

    bool lookingUp_ = false;
    bool joining_ = false;
    QString errorText_;
    std::optional<ServerLookupResult> result_;
    bool alreadyJoined_ = false;
};

} // namespace ch
