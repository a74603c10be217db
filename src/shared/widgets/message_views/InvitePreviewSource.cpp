/*
 * Feeds an invite card and carries out its actions. setCode takes the preview from the shared
 * table or starts fetch, which fills the table and then the card. open goes to the server of the
 * preview; join runs runJoin, which joins, reloads the server list and then goes there, or reports
 * a failure text.
 */
#include "shared/widgets/message_views/InvitePreviewSource.h"

#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "core/router/RouterProvider.h"
#include "core/router/Routes.h"
#include "core/servers/ServerState.h"
#include "core/state/ProviderContainer.h"

#include <QCoreApplication>
#include <QHash>

namespace ch {

namespace {
// Answered previews, by code, for the rest of the run.
QHash<QString, InvitePreview>& previews()
{
    static QHash<QString, InvitePreview> cache;
    return cache;
}
} // namespace

void InvitePreviewSource::setCode(const QString& code)
{
    if (code == code_)
        return;
    code_ = code;
    emit codeChanged();
    preview_.reset();
    if (const auto it = previews().constFind(code); it != previews().constEnd())
        preview_ = *it;
    else if (!code.isEmpty())
        fetch(code);
    // Emitted on a miss too: the old preview is already reset, so the card stops showing it while
    // the new one is fetched.
    emit previewChanged();
}

QCoro::Task<void> InvitePreviewSource::fetch(QString code)
{
    const AliveToken alive = alive_.token();
    try {
        auto api = ProviderContainer::app().read(apiClientProvider)->servers();
        InvitePreview preview = co_await api->getInvitePreview(code);
        // Stored before the check below, so the answer serves later cards even if this one is gone
        // or shows another code by now.
        previews().insert(code, preview);
        if (!alive || code != code_)
            co_return;
        preview_ = preview;
        emit previewChanged();
    } catch (...) {
        // No card for a code the server does not know or could not look up.
    }
}

void InvitePreviewSource::open()
{
    if (!preview_)
        return;
    ProviderContainer& c = ProviderContainer::app();
    c.read(serverProvider.notifier()).selectServer(preview_->serverId());
    c.read(routerProvider)->go(Routes::serverPath(preview_->serverId()));
}

void InvitePreviewSource::join()
{
    // `joining_` keeps a second tap from sending a second request.
    if (!preview_ || joining_)
        return;
    joining_ = true;
    emit joiningChanged();
    runJoin();
}

QCoro::Task<void> InvitePreviewSource::runJoin()
{
    const AliveToken alive = alive_.token();
    // Both values are copied before the first await, because setCode can replace `preview_` and
    // `code_` while the join is running.
    const QString serverId = preview_->serverId();
    const QString code = code_;
    QString failure;
    try {
        ProviderContainer& c = ProviderContainer::app();
        auto api = c.read(apiClientProvider)->servers();
        co_await api->joinByServerId(serverId, code);
        co_await c.read(serverProvider.notifier()).loadServers();
        if (!alive)
            co_return;
        // The stored preview dates from before the join; without it the next card with this code
        // asks again.
        previews().remove(code);
        c.read(serverProvider.notifier()).selectServer(serverId);
        c.read(routerProvider)->go(Routes::serverPath(serverId));
        co_return;
    } catch (const ApiError& e) {
        // A rate limit can arrive as its own error type or as a plain HTTP error with status 429;
        // both get the same text.
        const bool limited = e.is<ApiRateLimited>() || (e.as<ApiHttpError>() && e.as<ApiHttpError>()->statusCode == 429);
        failure = limited ? QCoreApplication::translate("InvitePreviewSource", "Too many invite requests — try again shortly.") : QCoreApplication::translate("InvitePreviewSource", "Couldn't join the server.");
    } catch (...) {
        failure = QCoreApplication::translate("InvitePreviewSource", "Couldn't join the server.");
    }
    if (!alive)
        co_return;
    joining_ = false;
    emit joiningChanged();
    emit joinFailed(failure);
}

} // namespace ch
