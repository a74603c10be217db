/*
 * Carries out one change at a time to the signed-in user's profile in the server set by
 * setServerId; without a server the requests do nothing. save, resetToGlobal and uploadAvatar
 * raise busy_ and start a detached coroutine that calls the server API, reloads the server
 * settings and then reports through stateChanged and finished. The name itself is not kept here:
 * currentName and nameHint read it from the server settings state, and member_ tells when the own
 * entry there changes.
 */
#include "features/servers/ServerProfileModel.h"

#include "features/servers/ServerSettingsState.h"

#include "core/state/DetachedTask.h"
#include "core/api/real/RealApiClient.h"
#include "core/api/ServerApi.h"
#include "core/auth/AuthNotifier.h"
#include "core/avatars/AvatarProviders.h"
#include "core/state/Clock.h"
#include "core/ui/ErrorText.h"

#include <QCoreApplication>

namespace ch {

namespace {

// The context must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds no
// translation and returns the English text.
QString profileTr(const char* text)
{
    return QCoreApplication::translate("ServerProfile", text);
}


} // namespace

ServerProfileModel::ServerProfileModel(QObject* parent) : ServerProfileModel(ProviderContainer::app(), parent) {}

ServerProfileModel::ServerProfileModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

void ServerProfileModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    member_ = {};
    if (!serverId.isEmpty()) {
        const QString user = userId();
        // Yields a copy of the own member, not a pointer into the state, so that the old and new
        // values can be compared after the state was replaced; none when the list lacks the user.
        const auto entry = [user](const ServerSettingsState& s) -> std::optional<Member> {
            const Member* m = s.findMember(user);
            return m ? std::optional<Member>(*m) : std::nullopt;
        };
        member_ = container_->listen(serverSettingsProvider(serverId).select(entry),
                                     [this](const auto*, const auto&) { emit memberChanged(); });
    }
    emit serverIdChanged();
    emit memberChanged();
}

QString ServerProfileModel::userId() const
{
    return container_->read(currentUserIdProvider).value_or(QString());
}

QString ServerProfileModel::currentName() const
{
    if (serverId_.isEmpty())
        return {};
    const Member* m = container_->read(serverSettingsProvider(serverId_)).findMember(userId());
    return m && m->serverDisplayName() ? *m->serverDisplayName() : QString();
}

QString ServerProfileModel::nameHint() const
{
    if (serverId_.isEmpty())
        return {};
    const Member* m = container_->read(serverSettingsProvider(serverId_)).findMember(userId());
    if (!m)
        return {};
    // A missing display name falls back to the handle, a missing handle to empty text; a value
    // that is present but empty is returned as it is.
    return m->displayName().value_or(m->globalHandle().value_or(QString()));
}

void ServerProfileModel::setStatus(const QString& status)
{
    status_ = status;
    emit stateChanged();
}

QCoro::Task<void> ServerProfileModel::reload()
{
    ServerSettingsNotifier& settings = container_->read(serverSettingsProvider(serverId_).notifier());
    // Its failures stay in the member list's state; the change itself was saved.
    co_await settings.load();
}

void ServerProfileModel::save(const QString& name)
{
    if (busy_ || serverId_.isEmpty())
        return;
    // Raised before the coroutine starts, so a second call made while the request runs is dropped.
    busy_ = true;
    saved_ = false;
    status_.clear();
    emit stateChanged();
    startDetached(runSave(name.trimmed()));
}

QCoro::Task<void> ServerProfileModel::runSave(QString name)
{
    // Taken before the first suspension: the model can be destroyed during a request, after which
    // only these locals may be used.
    const AliveToken alive = alive_.token();
    ProviderContainer& container = *container_;
    const QString serverId = serverId_;
    QString error;
    try {
        // A name of spaces arrives here empty after the trim: no request goes out, but the reload
        // and the saved mark still follow.
        if (!name.isEmpty()) {
            std::unique_ptr<ServerApi> api = container.read(apiClientProvider)->servers();
            co_await api->setMemberProfile(serverId, name);
        }
        if (alive)
            co_await reload();
    } catch (...) {
        error = errorTextFor(std::current_exception(), profileTr(QT_TRANSLATE_NOOP("ServerProfile", "Failed to save profile")));
    }
    if (!alive)
        co_return;
    busy_ = false;
    if (!error.isEmpty()) {
        status_ = error;
    } else {
        saved_ = true;
        status_.clear();
        Clock::instance().singleShot(std::chrono::seconds(2), this, [this] {
            saved_ = false;
            emit stateChanged();
        });
    }
    emit stateChanged();
    emit finished();
}

void ServerProfileModel::resetToGlobal()
{
    if (busy_ || serverId_.isEmpty())
        return;
    busy_ = true;
    status_.clear();
    emit stateChanged();
    startDetached(runReset());
}

QCoro::Task<void> ServerProfileModel::runReset()
{
    const AliveToken alive = alive_.token();
    ProviderContainer& container = *container_;
    const QString serverId = serverId_;
    const QString user = userId();
    QString error;
    try {
        std::unique_ptr<ServerApi> api = container.read(apiClientProvider)->servers();
        // The avatar goes first; when that call throws, the name is left alone and the error text
        // is shown.
        co_await api->clearMemberAvatar(serverId);
        co_await api->clearMemberProfile(serverId);
        // The cache belongs to the container, so it is cleared even when the model has gone
        // meanwhile, and before the reload, so that what redraws on it does not find the old
        // avatar.
        invalidateMemberAvatarCache(container, serverId, user);
        if (alive)
            co_await reload();
    } catch (...) {
        error = errorTextFor(std::current_exception(), profileTr(QT_TRANSLATE_NOOP("ServerProfile", "Failed to reset profile")));
    }
    if (!alive)
        co_return;
    busy_ = false;
    status_ = error.isEmpty() ? profileTr(QT_TRANSLATE_NOOP("ServerProfile", "Reset to global")) : error;
    emit stateChanged();
    if (error.isEmpty())
        emit resetDone();
    emit finished();
}

void ServerProfileModel::uploadAvatar(const QByteArray& jpegBytes)
{
    if (busy_ || serverId_.isEmpty() || jpegBytes.isEmpty())
        return;
    busy_ = true;
    emit stateChanged();
    startDetached(runUpload(jpegBytes));
}

QCoro::Task<void> ServerProfileModel::runUpload(QByteArray bytes)
{
    const AliveToken alive = alive_.token();
    ProviderContainer& container = *container_;
    const QString serverId = serverId_;
    const QString user = userId();
    QString error;
    try {
        std::unique_ptr<ServerApi> api = container.read(apiClientProvider)->servers();
        const QString hash = co_await api->uploadMemberAvatar(serverId, bytes);
        invalidateMemberAvatarCache(container, serverId, user);
        // The entry under the new hash is dropped too, so that a result kept for that very request
        // is not reused.
        container.invalidate(memberAvatarBytesProvider(MemberAvatarRequest{serverId, user, hash}));
        if (alive)
            co_await reload();
    } catch (...) {
        error = errorTextFor(std::current_exception(), profileTr(QT_TRANSLATE_NOOP("ServerProfile", "Failed to upload avatar")));
    }
    if (!alive)
        co_return;
    busy_ = false;
    // A success leaves the status as it was.
    if (!error.isEmpty())
        status_ = error;
    emit stateChanged();
    emit finished();
}

} // namespace ch
