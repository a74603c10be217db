/*
 * Creates a server from the dialog's fields, reloads the server list and opens the new server.
 * create() checks the name and starts runCreate(), which holds creating_ during the request and
 * leaves either an error text or a new server id. Without an id the dialog stays open for another
 * try.
 */
#include "features/servers/CreateServerDialogModel.h"

#include "core/api/ApiError.h"
#include "core/api/ServerApi.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/router/Routes.h"

namespace ch {

CreateServerDialogModel::CreateServerDialogModel(QObject* parent) : ServerViewModel(parent) {}

CreateServerDialogModel::~CreateServerDialogModel() = default;

QString CreateServerDialogModel::textFor(const ApiError& error)
{
    const QString message = error.message().trimmed();
    // The rate limit comes first, so its fixed text wins over a message the service sent along.
    if (error.is<ApiRateLimited>())
        return tr("You've reached your limit. Please try again later.");
    return message.isEmpty() ? tr("Failed to create server. Please try again.") : message;
}

void CreateServerDialogModel::create(const QString& name, const QString& description)
{
    if (creating_)
        return;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        errorText_ = tr("Server name is required.");
        emit changed();
        return;
    }
    startGuarded(runCreate(trimmed, description.trimmed()));
}

QCoro::Task<void> CreateServerDialogModel::runCreate(QString name, QString description)
{
    const AliveToken alive = this->alive();
    // Set before the first wait, so that a second click or Enter is turned away in create().
    creating_ = true;
    errorText_.clear();
    emit changed();
    QString serverId;
    try {
        const std::optional<QString> sent = description.isEmpty() ? std::nullopt : std::optional<QString>(description);
        serverId = (co_await api()->servers()->createGuild(name, sent)).serverId;
    } catch (const ApiError& error) {
        if (alive)
            errorText_ = textFor(error);
    } catch (...) {
        if (alive)
            errorText_ = tr("Failed to create server. Please try again.");
    }
    if (!alive)
        co_return;
    if (serverId.isEmpty()) {
        creating_ = false;
        emit changed();
        co_return;
    }
    // creating_ stays set on success, which bars another create while the list loads. The list
    // comes first so that it can hold the new server when its path is opened.
    co_await reloadServers();
    if (!alive)
        co_return;
    // The shell selects the server of the location and picks a channel.
    emit closeRequested();
    go(Routes::serverPath(serverId));
}

} // namespace ch
