/*
 * Serves the account settings: it shows the signed-in user and runs the profile save, avatar
 * upload, password change, update check and logout. Each of these actions checks that the model is
 * attached and then starts a detached coroutine; those that touch the model after their wait hold
 * a QPointer and test it first. The save, the upload and the password change each have a busy flag
 * that refuses a second run, and the save and the upload share one error text. The getters read
 * the user from the auth state anew, and a change of that state emits changed.
 */
#include "features/settings/AccountSettingsModel.h"

#include <QPointer>

#include <chrono>

#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/router/RouterProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "core/update/DesktopUpdateNotifier.h"
#include "core/update/Updater.h"
#include "core/utils/BuildInfo.h"
#include "features/settings/SettingsLog.h"
#include "shared/utils/PasswordRules.h"

using namespace std::chrono_literals;

namespace ch {

AccountSettingsModel::AccountSettingsModel(QObject* parent) : SettingsModel(parent) {}

AccountSettingsModel::~AccountSettingsModel() = default;

void AccountSettingsModel::attached()
{
    // Remembers the name as it is on attaching; the listener below does not refresh it.
    if (const User* u = authenticatedUser(container().read(authNotifierProvider)))
        initialDisplayName_ = u->displayName();
    // The callback captures a guarded pointer, so a notification that comes after the model is
    // gone does nothing.
    QPointer<AccountSettingsModel> self(this);
    keep(container().listen(authNotifierProvider, [self](const AuthState*, const AuthState&) {
        if (self)
            emit self->changed();
    }));
}

bool AccountSettingsModel::signedIn() const
{
    // Before it is attached the model counts as signed out, and the container is not asked.
    return isAttached() && authenticatedUser(container().read(authNotifierProvider));
}

QVariant AccountSettingsModel::user() const
{
    const User* u = isAttached() ? authenticatedUser(container().read(authNotifierProvider)) : nullptr;
    // An invalid QVariant reaches QML as undefined, so a binding can test for a missing user.
    return u ? QVariant::fromValue(*u) : QVariant();
}

QString AccountSettingsModel::handle() const
{
    const User* u = isAttached() ? authenticatedUser(container().read(authNotifierProvider)) : nullptr;
    return u ? u->globalHandle() : QString();
}

bool AccountSettingsModel::updateCheckOffered() const
{
    // Flatpak sets this variable for the apps it runs, and there updates come through Flatpak.
    // Only its presence counts; an empty value also hides the check.
    return !qEnvironmentVariableIsSet("FLATPAK_ID");
}

void AccountSettingsModel::saveProfile(const QString& displayName)
{
    if (!isAttached() || savingProfile_)
        return;
    startDetached(runSaveProfile(displayName));
}

QCoro::Task<void> AccountSettingsModel::runSaveProfile(QString displayName)
{
    QPointer<AccountSettingsModel> self(this);
    savingProfile_ = true;
    profileError_.clear();
    emit changed();
    AuthNotifier& auth = container().read(authNotifierProvider.notifier());
    // Keeping the exception lets success and failure share one test of self after the wait, before
    // any member is touched.
    std::exception_ptr failure;
    try {
        co_await auth.updateProfile(displayName);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        profileError_ = errorTextFor(failure, tr("Could not save your profile — please try again"));
    else
        ViewRoutines::instance()->showAppSnackBar(tr("Profile updated"), SnackBarOptions::success(4s));
    // Cleared together with the outcome, so that the one signal shows both the end of saving and
    // any error text.
    savingProfile_ = false;
    emit changed();
}

void AccountSettingsModel::uploadAvatar(const QByteArray& bytes)
{
    if (!isAttached() || uploadingAvatar_)
        return;
    startDetached(runUploadAvatar(bytes));
}

QCoro::Task<void> AccountSettingsModel::runUploadAvatar(QByteArray bytes)
{
    QPointer<AccountSettingsModel> self(this);
    uploadingAvatar_ = true;
    bytesSent_ = 0;
    // Must be read before the bytes are moved into the upload below. An image of 2048 bytes shows
    // 0 of 2048 until the first progress report, which may bring a different total.
    bytesTotal_ = bytes.size();
    profileError_.clear();
    emit changed();
    AuthNotifier& auth = container().read(authNotifierProvider.notifier());
    // Progress can be reported while the upload outlives the model, so the callback holds its own
    // guarded pointer and drops such reports.
    ProgressCallback progress = [self](qint64 sent, qint64 total) {
        if (!self)
            return;
        self->bytesSent_ = sent;
        self->bytesTotal_ = total;
        emit self->changed();
    };
    std::exception_ptr failure;
    try {
        co_await auth.uploadAvatar(std::move(bytes), std::move(progress));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Success shows no message here, unlike a profile save; the view learns of it from the cleared
    // flag and the empty error text.
    if (failure)
        profileError_ = errorTextFor(failure, tr("Avatar upload failed — please try again"));
    uploadingAvatar_ = false;
    emit changed();
}

void AccountSettingsModel::changePassword(const QString& current, const QString& next, const QString& confirmation)
{
    if (!isAttached() || changingPassword_)
        return;
    // Both cases are settled without a request. An empty new password with the confirmation "abc"
    // reads as a mismatch; only two empty fields give the text about an empty password.
    if (next != confirmation || next.isEmpty()) {
        passwordError_ = next != confirmation ? tr("New passwords do not match") : tr("New password cannot be empty");
        // The success text of an earlier change must not stand beside the new error.
        passwordSuccess_.clear();
        emit changed();
        return;
    }
    startDetached(runChangePassword(current, next, confirmation));
}

QCoro::Task<void> AccountSettingsModel::runChangePassword(QString current, QString next, QString confirmation)
{
    QPointer<AccountSettingsModel> self(this);
    changingPassword_ = true;
    passwordError_.clear();
    passwordSuccess_.clear();
    emit changed();
    std::exception_ptr failure;
    try {
        // Held in a local so that the object making the request lives through the wait.
        const std::unique_ptr<AuthApi> api = container().read(apiClientProvider)->auth();
        co_await api->changePassword(std::move(current), std::move(next), std::move(confirmation));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Rethrown only to tell the types apart: an ApiError shows its own message, anything else
        // the general error text with the fallback.
        try {
            std::rethrow_exception(failure);
        } catch (const ApiError& e) {
            passwordError_ = e.message();
        } catch (...) {
            passwordError_ = errorTextFor(failure, tr("Could not change your password — please try again"));
        }
    } else {
        passwordSuccess_ = tr("Password changed successfully");
        emit passwordChanged();
        ViewRoutines::instance()->showAppSnackBar(passwordSuccess_, SnackBarOptions::success(4s));
    }
    changingPassword_ = false;
    emit changed();
}

QVariantMap AccountSettingsModel::passwordStrength(const QString& password) const
{
    const double score = passwordStrengthScore(password);
    // Derived from the score, not from the password again, so the number, the level and the word
    // agree.
    const PasswordStrength level = passwordStrengthLevel(score);
    // The account panel's words are English in both languages.
    const QString name = level == PasswordStrength::Weak ? tr("Weak") : level == PasswordStrength::Fair ? tr("Fair") : tr("Strong");
    return {{QStringLiteral("score"), score}, {QStringLiteral("level"), int(level)}, {QStringLiteral("name"), name}};
}

QString AccountSettingsModel::aboutVersion() const
{
    const QString version = updaterCurrentVersion();
    // An updater version of 1.4.0 reads as "v1.4.0"; when the updater gives none, the build's own
    // text stands in, without an added prefix.
    return version.isEmpty() ? BuildInfo::fullDisplayString() : QStringLiteral("v") + version;
}

void AccountSettingsModel::checkForUpdates()
{
    if (isAttached())
        startDetached(runCheckForUpdates());
}

QCoro::Task<void> AccountSettingsModel::runCheckForUpdates()
{
    // The announcement and the up-to-date text are German in both languages. A found update
    // is announced by the update banner; a check that could not run must not read as up to date.
    ViewRoutines::instance()->showAppSnackBar(tr("Checking for updates …"));
    DesktopUpdateNotifier& updates = container().read(desktopUpdateProvider.notifier());
    // Nothing of the model is used after this wait, only the result and the shared ViewRoutines,
    // so no guarded pointer is held here.
    switch (co_await updates.checkNow()) {
    case UpdateCheck::Ready:
        break;
    case UpdateCheck::UpToDate:
        ViewRoutines::instance()->showAppSnackBar(tr("You are up to date."));
        break;
    case UpdateCheck::Failed:
        ViewRoutines::instance()->showAppSnackBar(tr("Could not check for updates. Try again later."));
        break;
    }
}

void AccountSettingsModel::logout()
{
    if (isAttached())
        startDetached(runLogout());
}

QCoro::Task<void> AccountSettingsModel::runLogout()
{
    QPointer<AccountSettingsModel> self(this);
    ProviderContainer* c = &container();
    co_await c->read(authNotifierProvider.notifier()).logout();
    // The login page opens only after the logout has finished. When the model is gone by then,
    // both the navigation and the signal are left out.
    if (!self)
        co_return;
    c->read(routerProvider)->go(QStringLiteral("/login"));
    emit self->loggedOut();
}

} // namespace ch
