/*
 * Shows the two privacy values from the signed-in user's record and saves them through the auth
 * API. A pick goes through update() to runUpdate(), which writes the service's answer into the
 * shared user record; the listener then makes the views read it again. The diagnostics consent
 * takes a separate path through its own provider.
 */
#include "features/settings/PrivacySettingsModel.h"

#include <QPointer>

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/services/DiagnosticsConsent.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/settings/SettingsLog.h"

namespace ch {

namespace {

QString orEveryone(const QString& value)
{
    // Signed out and "no value in the record" both arrive as an empty string and get the same
    // default.
    return value.isEmpty() ? QStringLiteral("everyone") : value;
}
} // namespace

PrivacySettingsModel::PrivacySettingsModel(QObject* parent) : SettingsModel(parent) {}

void PrivacySettingsModel::attached()
{
    QPointer<PrivacySettingsModel> self(this);
    const auto notify = [self](const auto*, const auto&) {
        if (self)
            emit self->changed();
    };
    keep(container().listen(authNotifierProvider, notify));
    keep(container().listen(diagnosticsConsentProvider, notify));
}

QString PrivacySettingsModel::dmPrivacy() const
{
    const User* user = isAttached() ? authenticatedUser(container().read(authNotifierProvider)) : nullptr;
    return orEveryone(user ? user->dmPrivacy() : QString());
}

QString PrivacySettingsModel::groupAddPrivacy() const
{
    const User* user = isAttached() ? authenticatedUser(container().read(authNotifierProvider)) : nullptr;
    return orEveryone(user ? user->groupAddPrivacy() : QString());
}

bool PrivacySettingsModel::diagnosticsConsent() const
{
    // Reports true until the model is attached, then whatever the provider holds.
    return !isAttached() || container().read(diagnosticsConsentProvider);
}

void PrivacySettingsModel::setDiagnosticsConsent(bool value)
{
    if (isAttached())
        startDetached(container().read(diagnosticsConsentProvider.notifier()).setConsent(value));
}

void PrivacySettingsModel::update(std::optional<QString> dmPrivacy, std::optional<QString> groupAddPrivacy)
{
    // One save at a time for both values: a pick made while another is being saved is dropped, not
    // queued.
    if (isAttached() && !saving_)
        startDetached(runUpdate(std::move(dmPrivacy), std::move(groupAddPrivacy)));
}

QCoro::Task<void> PrivacySettingsModel::runUpdate(std::optional<QString> dmPrivacy, std::optional<QString> groupAddPrivacy)
{
    QPointer<PrivacySettingsModel> self(this);
    // Taken before the wait and used after it for the user record.
    ProviderContainer* c = &container();
    saving_ = true;
    error_.clear();
    emit changed();
    std::exception_ptr failure;
    PrivacyResult saved;
    try {
        const std::unique_ptr<AuthApi> api = c->read(apiClientProvider)->auth();
        // An empty optional stands for the value that was not picked: setDmPrivacy("friends")
        // passes "friends" and nullopt.
        saved = co_await api->updatePrivacy(std::move(dmPrivacy), std::move(groupAddPrivacy));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // On failure the user record stays untouched, so the dropdown keeps the old value beside the
    // error.
    if (failure) {
        error_ = errorTextFor(failure, tr("Could not save privacy settings — please try again"));
    } else if (const User* user = authenticatedUser(c->read(authNotifierProvider))) {
        // The record is read after the wait and only these two fields are replaced, so other
        // changes made to it during the request survive. After a sign-out there is no record and
        // the answer is dropped.
        User next = user->copyWith({.dmPrivacy = saved.dmPrivacy, .groupAddPrivacy = saved.groupAddPrivacy});
        c->read(authNotifierProvider.notifier()).updateUser(std::move(next));
    }
    saving_ = false;
    emit changed();
}

} // namespace ch
