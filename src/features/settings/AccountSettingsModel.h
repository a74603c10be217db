#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QVariant>

#include "features/settings/SettingsModel.h"

namespace ch {

// The account panel, the security entry and the footer of the user settings: the signed-in
// user, saving the display name, the avatar upload with its progress, the password change with
// its meter, the about box's version, the update check and signing out. The profile save, the
// avatar upload and the password change may run at the same time; each has its own flag, and
// the save and the upload share the profile error (whichever starts clears it).
class AccountSettingsModel : public SettingsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QVariant user READ user NOTIFY changed)
    Q_PROPERTY(QString handle READ handle NOTIFY changed)
    // The display name when the model was attached ("" when nobody was signed in); the field is
    // not refreshed when the user record changes elsewhere.
    Q_PROPERTY(QString initialDisplayName READ initialDisplayName NOTIFY changed)
    Q_PROPERTY(bool savingProfile READ savingProfile NOTIFY changed)
    Q_PROPERTY(QString profileError READ profileError NOTIFY changed)
    Q_PROPERTY(bool uploadingAvatar READ uploadingAvatar NOTIFY changed)
    Q_PROPERTY(qint64 bytesSent READ bytesSent NOTIFY changed)
    Q_PROPERTY(qint64 bytesTotal READ bytesTotal NOTIFY changed)
    Q_PROPERTY(bool changingPassword READ changingPassword NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(QString passwordSuccess READ passwordSuccess NOTIFY changed)
    // "Check for updates" is offered outside a sandboxed package only.
    Q_PROPERTY(bool updateCheckOffered READ updateCheckOffered CONSTANT)

public:
    explicit AccountSettingsModel(QObject* parent = nullptr);
    ~AccountSettingsModel() override;

    bool signedIn() const;
    QVariant user() const;
    QString handle() const;
    QString initialDisplayName() const { return initialDisplayName_; }
    bool savingProfile() const { return savingProfile_; }
    QString profileError() const { return profileError_; }
    bool uploadingAvatar() const { return uploadingAvatar_; }
    qint64 bytesSent() const { return bytesSent_; }
    qint64 bytesTotal() const { return bytesTotal_; }
    bool changingPassword() const { return changingPassword_; }
    QString passwordError() const { return passwordError_; }
    QString passwordSuccess() const { return passwordSuccess_; }
    bool updateCheckOffered() const;

    // Sends the display name exactly as typed.
    Q_INVOKABLE void saveProfile(const QString& displayName);
    // Uploads the cropped avatar bytes; ignored while an upload runs.
    Q_INVOKABLE void uploadAvatar(const QByteArray& bytes);
    // Checks the new password against its confirmation, then sends the change; passwordChanged()
    // tells the view to clear the three fields.
    Q_INVOKABLE void changePassword(const QString& current, const QString& next, const QString& confirmation);
    // The meter: { score (0 to 1), level (0 weak, 1 fair, 3 strong), name }.
    Q_INVOKABLE QVariantMap passwordStrength(const QString& password) const;
    // "v" and the installed version, or the build's display string without an updater.
    Q_INVOKABLE QString aboutVersion() const;
    // Announces the check, runs it and says when the client is up to date.
    Q_INVOKABLE void checkForUpdates();
    // Signs out, then goes to the sign-in page.
    Q_INVOKABLE void logout();

signals:
    void passwordChanged();
    // After a sign-out from the footer (the overlay closes itself).
    void loggedOut();

protected:
    void attached() override;

private:
    QCoro::Task<void> runSaveProfile(QString displayName);
    QCoro::Task<void> runUploadAvatar(QByteArray bytes);
    QCoro::Task<void> runChangePassword(QString current, QString next, QString confirmation);
    QCoro::Task<void> runCheckForUpdates();
    QCoro::Task<void> runLogout();

    QString initialDisplayName_;
    bool savingProfile_ = false;
    QString profileError_;
    bool uploadingAvatar_ = false;
    qint64 bytesSent_ = 0;
    qint64 bytesTotal_ = 0;
    bool changingPassword_ = false;
    QString passwordError_;
    QString passwordSuccess_;
};

} // namespace ch
