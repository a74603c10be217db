#pragma once

#include "core/state/Subscription.h"
#include "features/servers/ServerViewModel.h"
#include "models/ServerRecords.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// The page an invite link or a server link opens: a preview of the server, whether the
// invitation can be used, and accepting it (signed in), signing in first (signed out) or opening
// the server (already a member).
//
// An invite code is resolved by the global service, which knows every server's codes; only when
// it cannot resolve the code is the selected community server asked, as older services need.
class ServerJoinLandingModel : public ServerViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString inviteCode READ inviteCode WRITE setInviteCode NOTIFY configChanged)
    Q_PROPERTY(QString handle READ handle WRITE setHandle NOTIFY configChanged)
    // "loading", "invalid", "expired", "notAccepting", "accept", "signIn" or "member".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(QString serverName READ serverName NOTIFY changed)
    Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString countsText READ countsText NOTIFY changed)
    Q_PROPERTY(QString stateLine READ stateLine NOTIFY changed)
    Q_PROPERTY(bool accepting READ accepting NOTIFY changed)
    Q_PROPERTY(QString acceptError READ acceptError NOTIFY changed)
    Q_PROPERTY(bool downloadHintShown READ downloadHintShown NOTIFY changed)

public:
    explicit ServerJoinLandingModel(QObject* parent = nullptr);
    ~ServerJoinLandingModel() override;

    QString inviteCode() const { return inviteCode_; }
    void setInviteCode(const QString& code);
    QString handle() const { return handle_; }
    void setHandle(const QString& handle);

    QString view() const;
    QString serverName() const { return preview_ ? preview_->serverName() : QString(); }
    QString iconUrl() const { return preview_ ? preview_->iconThumbUrl().value_or(QString()) : QString(); }
    QString title() const;
    QString countsText() const;
    QString stateLine() const;
    bool accepting() const { return accepting_; }
    QString acceptError() const { return acceptError_; }
    bool downloadHintShown() const { return downloadHintShown_; }
    // The location of this page, as "Log in to join" hands it to the sign-in page.
    QString location() const;

    // Loads the preview once; the page calls it after its first frame.
    Q_INVOKABLE void start();
    Q_INVOKABLE void accept();
    Q_INVOKABLE void loginToJoin();
    Q_INVOKABLE void openServer();
    Q_INVOKABLE void close();
    Q_INVOKABLE void openInApp();
    Q_INVOKABLE void openDownloadPage();

signals:
    void configChanged();
    void changed();

private:
    QCoro::Task<void> loadPreview();
    QCoro::Task<InvitePreview> previewOfInvite(QString code);
    QCoro::Task<void> runAccept();
    bool signedIn() const;

    QString inviteCode_;
    QString handle_;
    bool started_ = false;
    bool loading_ = true;
    bool loadFailed_ = false;
    std::optional<InvitePreview> preview_;
    bool accepting_ = false;
    QString acceptError_;
    bool downloadHintShown_ = false;
    Subscription auth_;
};

} // namespace ch
