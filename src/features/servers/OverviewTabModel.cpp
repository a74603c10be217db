/*
 * Holds the edit state of a server's general settings and sends saves and the deletion. Setting
 * the server id fills the fields from the server list and listens for role changes. save() checks
 * the texts and starts a coroutine that builds one update from them, the join mode and the chosen
 * role; on success the server's answer replaces name and description. Deletion asks for the typed
 * name, then removes the server from the local list. Separate saving and deleting flags stop
 * either request from being started twice.
 */
#include "features/servers/OverviewTabModel.h"

#include "features/servers/ServerSettingsState.h"

#include "core/api/real/RealApiClient.h"
#include "core/api/ServerApi.h"
#include "core/servers/ServerState.h"
#include "core/state/Clock.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ErrorText.h"

#include <QCoreApplication>

namespace ch {

namespace {

// Stands for an explicit "None", which must differ from the empty string: the empty string leaves
// the automatic role out of the update, while this value asks for it to be cleared.
const QString noneRole = QStringLiteral("__none__");

QString overviewTr(const char* text)
{
    return QCoreApplication::translate("OverviewTab", text);
}

} // namespace

OverviewTabModel::OverviewTabModel(QObject* parent) : OverviewTabModel(ProviderContainer::app(), parent) {}

OverviewTabModel::OverviewTabModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
}

void OverviewTabModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    // Drops the subscription to the previous server before the fields change; it stays empty when
    // the new id is empty.
    roles_ = {};
    // A server the list does not hold starts from the defaults.
    const Server* server = container_->read(serverProvider).find(serverId);
    name_ = server ? server->name() : overviewTr(QT_TRANSLATE_NOOP("OverviewTab", "Server"));
    description_ = server ? server->description().value_or(QString()) : QString();
    joinMode_ = server ? server->joinMode() : QStringLiteral("open");
    selectedRole_ = server ? server->autoRoleId().value_or(QString()) : QString();
    if (!serverId.isEmpty())
        roles_ = container_->listen(serverSettingsProvider(serverId).select([](const ServerSettingsState& s) { return s.roles; }),
                                    [this](const auto*, const auto&) { emit rolesChanged(); });
    // Three signals, because the name and description, the join mode and role, and the role
    // options each have their own notify signal.
    emit serverIdChanged();
    emit editsChanged();
    emit rolesChanged();
}

void OverviewTabModel::setJoinMode(const QString& mode)
{
    static const QStringList modes{QStringLiteral("open"), QStringLiteral("invite_only"), QStringLiteral("closed")};
    // An unknown mode is ignored without a signal, so the edited mode is changed only to one of
    // the three listed.
    if (mode == joinMode_ || !modes.contains(mode))
        return;
    joinMode_ = mode;
    emit editsChanged();
}

void OverviewTabModel::setSelectedRole(const QString& role)
{
    if (role == selectedRole_)
        return;
    selectedRole_ = role;
    emit editsChanged();
}

QVariantList OverviewTabModel::roleOptions() const
{
    QVariantList out{QVariantMap{{QStringLiteral("value"), noneRole}, {QStringLiteral("label"), overviewTr(QT_TRANSLATE_NOOP("OverviewTab", "None"))}}};
    if (serverId_.isEmpty())
        return out;
    // The roles come straight from the settings store at each read, so the rolesChanged signal
    // from its listener is enough to refresh the options.
    for (const Role& r : container_->read(serverSettingsProvider(serverId_)).roles)
        if (!r.isBase())
            out.append(QVariantMap{{QStringLiteral("value"), r.roleId()}, {QStringLiteral("label"), r.name()}});
    return out;
}

void OverviewTabModel::save(const QString& name, const QString& description)
{
    const QString trimmed = name.trimmed();
    if (saving_ || serverId_.isEmpty() || trimmed.isEmpty())
        return;
    // The length is measured after trimming and in UTF-16 units, as QString counts: 100 pass, 101
    // set the error, and no request is sent.
    if (trimmed.size() > maxNameLength) {
        error_ = overviewTr(QT_TRANSLATE_NOOP("OverviewTab", "The name can have at most 100 characters"));
        emit stateChanged();
        return;
    }
    // The flags are set before the coroutine starts, so a second click finds saving_ already true.
    // An older error and the saved mark go away at the same time.
    saving_ = true;
    saved_ = false;
    error_.clear();
    emit stateChanged();
    startDetached(runSave(trimmed, description.trimmed()));
}

// The texts are taken by value so that they live in the coroutine frame; references to the
// caller's trimmed temporaries would dangle after the first suspension.
QCoro::Task<void> OverviewTabModel::runSave(QString name, QString description)
{
    const AliveToken alive = alive_.token();
    ServerUpdate update;
    update.name = name;
    update.description = description;
    update.joinMode = joinMode_;
    // Three cases: "__none__" clears the automatic role, an empty selection leaves both role
    // fields of the update untouched, and any other text is sent as the role id.
    if (selectedRole_ == noneRole)
        update.clearAutoRole = true;
    else if (!selectedRole_.isEmpty())
        update.autoRoleId = selectedRole_;
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    QString failure;
    // Optional because it is filled inside the try block but read after it, on the success path
    // alone.
    std::optional<Server> answer;
    try {
        answer = co_await api->updateServer(serverId_, update);
        if (!alive)
            co_return;
    } catch (...) {
        failure = errorTextFor(std::current_exception(),
                               overviewTr(QT_TRANSLATE_NOOP("OverviewTab", "Could not save the server settings — please try again")));
    }
    if (!alive)
        co_return;
    saving_ = false;
    if (failure.isEmpty()) {
        // The fields show what the server kept.
        name_ = answer->name();
        description_ = answer->description().value_or(QString());
        saved_ = true;
        // The id is unchanged, but this is the notify signal of name and description, so QML reads
        // the new texts. confirmsDeletion() now asks for the new name too.
        emit serverIdChanged();
        Clock::instance().singleShot(std::chrono::seconds(2), this, [this] {
            saved_ = false;
            emit stateChanged();
        });
    } else {
        error_ = failure;
    }
    emit stateChanged();
}

bool OverviewTabModel::confirmsDeletion(const QString& typed) const
{
    // Without the first test an empty name would be confirmed by blank input. Case counts, and
    // only the typed text is trimmed.
    return !name_.isEmpty() && typed.trimmed() == name_;
}

void OverviewTabModel::deleteServer(const QString& typed)
{
    if (deleting_ || !confirmsDeletion(typed))
        return;
    // Reset when the request fails, so the user can try again; after a success it stays set.
    deleting_ = true;
    emit stateChanged();
    startDetached(runDelete());
}

QCoro::Task<void> OverviewTabModel::runDelete()
{
    const AliveToken alive = alive_.token();
    // Copied because serverId can be set to another server while the request runs, and the event
    // below must name the one that was deleted.
    const QString serverId = serverId_;
    ProviderContainer& container = *container_;
    std::unique_ptr<ServerApi> api = container.read(apiClientProvider)->servers();
    QString failure;
    try {
        co_await api->deleteServer(serverId);
    } catch (...) {
        failure = errorTextFor(std::current_exception(),
                               overviewTr(QT_TRANSLATE_NOOP("OverviewTab", "Could not delete the server — please try again")));
    }
    if (!alive)
        co_return;
    if (!failure.isEmpty()) {
        error_ = failure;
        deleting_ = false;
        emit stateChanged();
        co_return;
    }
    // The deletion is applied to the list as a delete event, and before the signal, so whoever
    // handles deleted() finds the list without the server.
    ServerDeleteEvent event;
    event.serverId = serverId;
    container.read(serverProvider.notifier()).applyServerDelete(event);
    emit deleted();
}

} // namespace ch
