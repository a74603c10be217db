/*
 * Turns the signed-in user's server list, folder layout, unread counts and gateway states into the
 * rows of the server rail, and carries the user's edits back. Changes to these call
 * scheduleRebuild, which gathers several of them into one rebuild; rebuild settles the layout in
 * shown_ and hands the rows to rows_. Drops and folder edits start from shown_ and go through
 * apply, which keeps the result in local_, gives it to the saver and rebuilds at once. The menus
 * and lookups read the container at the time of the call.
 */
#include "features/servers/ServerRailModel.h"

#include "features/servers/RailPeople.h"
#include "features/common/ServerPermissions.h"

#include "core/state/DetachedTask.h"
#include "core/auth/AuthNotifier.h"
#include "core/notifications/MutePreferences.h"
#include "core/permissions/PermissionChecker.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/ui/ErrorText.h"
#include "core/websocket/GatewayProviders.h"
#include "features/common/ChannelContract.h"

#include <QCoreApplication>

namespace ch {

namespace {

constexpr qint64 createInviteBit = 128;
constexpr int ownSavesKept = 8;

// Gives an empty array when nobody is signed in, so signing out from a user with folders counts as
// a changed layout.
QJsonArray storedLayoutOf(const AuthState& state)
{
    const User* user = authenticatedUser(state);
    return user ? user->serverLayout() : QJsonArray();
}

// A missing key and an empty text both read as none: a drag whose "serverId" is "" names no
// server.
std::optional<QString> textOf(const QVariantMap& map, const char* key)
{
    const QString value = map.value(QLatin1String(key)).toString();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

QString railTr(const char* text)
{
    return QCoreApplication::translate("ServerRailModel", text);
}


} // namespace

ServerRailModel::ServerRailModel(QObject* parent) : ServerRailModel(ProviderContainer::app(), parent) {}

ServerRailModel::ServerRailModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container), rows_(railRoleNames()),
      saver_(std::make_unique<ServerLayoutSaver>(container))
{
    storedLayout_ = storedLayoutOf(container.read(authNotifierProvider));
    subscriptions_.push_back(container.listen(serverProvider, [this](const auto*, const auto&) { scheduleRebuild(); }));
    subscriptions_.push_back(container.listen(authNotifierProvider, [this](const AuthState*, const AuthState& next) {
        // Another stored layout (sign-in, sign-out, a user fetched anew, a layout from another
        // device) replaces the local one, unless a drag is running or it is this rail's own save.
        const QJsonArray stored = storedLayoutOf(next);
        // Example: layout A is on its way to the server when the user makes layout B. The finished
        // save of A comes back through the auth state, but A is in ownSaves_, so local_ stays B
        // and the rail does not jump back.
        if (stored != storedLayout_ && !dragging_ && !ownSaves_.contains(stored))
            local_.reset();
        // Recorded even when local_ is kept, so a later auth change with the same layout is not
        // taken for a new one.
        storedLayout_ = stored;
        emit userChanged();
        emit peopleChanged();
        scheduleRebuild();
    }));
    // Narrowed to what the unread marks are made from, so other changes of the channel state cause
    // no rebuild.
    const auto unread = [](const ChannelState& s) { return std::make_pair(s.unreadCounts, s.channelServerMap); };
    subscriptions_.push_back(container.listen(sharedChannelsProvider.select(unread), [this](const auto*, const auto&) {
        scheduleRebuild();
    }));
    // Watched only so that layouts from other devices arrive while a rail is shown.
    subscriptions_.push_back(container.listen(serverLayoutSyncProvider, [](const auto*, const auto&) {}));
    const auto home = [this](const auto*, const auto&) { emit homeGatewayChanged(); };
    subscriptions_.push_back(container.listen(qorGatewayConnectionStateProvider, home));
    subscriptions_.push_back(container.listen(qorPingProvider, home));
    for (Subscription& s : RailPeople::watch(container, [this] { emit peopleChanged(); }))
        subscriptions_.push_back(std::move(s));
    rebuild();
}

ServerRailModel::~ServerRailModel() = default;

bool ServerRailModel::signedIn() const
{
    return authenticatedUser(container_->read(authNotifierProvider)) != nullptr;
}

// AuthInitial counts as busy too, which lets a view tell "not known yet" from signed out, where
// signedIn is false as well.
bool ServerRailModel::authBusy() const
{
    const AuthState& state = container_->read(authNotifierProvider);
    return std::holds_alternative<AuthInitial>(state) || std::holds_alternative<AuthLoading>(state);
}

bool ServerRailModel::isAdmin() const
{
    const User* user = authenticatedUser(container_->read(authNotifierProvider));
    return user && user->isAdmin();
}

QVariant ServerRailModel::user() const
{
    const User* user = authenticatedUser(container_->read(authNotifierProvider));
    return user ? QVariant::fromValue(*user) : QVariant();
}

QString ServerRailModel::userTooltip() const
{
    const User* user = authenticatedUser(container_->read(authNotifierProvider));
    return user ? user->displayName() + QLatin1Char('\n') + user->globalHandle() : QString();
}

QString ServerRailModel::ownStatus() const
{
    const User* user = authenticatedUser(container_->read(authNotifierProvider));
    return user ? RailPeople::ownPresence(*container_, user->userId()) : QStringLiteral("offline");
}

QString ServerRailModel::homeBadge() const
{
    return badgeText(RailPeople::homeBadgeCount(*container_));
}

QString ServerRailModel::mentionsBadge() const
{
    return badgeText(RailPeople::mentionsBadgeCount(*container_));
}

QString ServerRailModel::homeStatusText() const
{
    return gatewayStatusText(container_->read(qorGatewayConnectionStateProvider), container_->read(qorPingProvider));
}

bool ServerRailModel::homeStatusOk() const
{
    return container_->read(qorGatewayConnectionStateProvider) == GatewayConnectionState::connected;
}

void ServerRailModel::scheduleRebuild()
{
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    // The token is tested before any member is touched, since the model can be destroyed before
    // the microtask runs.
    scheduleMicrotask([alive = alive_.token(), this] {
        if (!alive)
            return;
        // Lowered before the rebuild, so that a change raised during it schedules another run
        // instead of being swallowed.
        rebuildPending_ = false;
        rebuild();
    });
}

void ServerRailModel::rebuild()
{
    const User* user = authenticatedUser(container_->read(authNotifierProvider));
    const ServerLayout stored = user ? decodeLayout(user->serverLayout()) : ServerLayout();
    const QStringList order = user ? user->serverOrder() : QStringList();
    const ServerState& state = container_->read(serverProvider);
    QStringList ids;
    QHash<QString, Server> byId;
    ids.reserve(state.servers.size());
    for (const Server& server : state.servers) {
        ids.append(server.serverId());
        byId.insert(server.serverId(), server);
    }
    // local_ wins only while it holds exactly the current servers. After joining a server C with
    // local_ [A, B], the stored layout is used instead, with C appended if it does not name it.
    shown_ = reconcileLayout(order, local_, ids, stored);
    followGateways();
    // The selected server's bits stay loaded for its menu.
    const QString selected = state.selectedServerId.value_or(QString());
    // Compared first, so that rebuilds with the same selection keep the subscription instead of
    // renewing it; the empty listener only keeps the provider in use, and serverMenu reads its
    // value.
    if (selected != permissionsServerId_) {
        permissionsServerId_ = selected;
        permissions_ = selected.isEmpty() ? Subscription()
                                          : container_->listen(myServerPermissionsProvider(selected),
                                                               [](const auto*, const auto&) {});
    }
    rows_.apply(railRows(shown_, byId, state.selectedServerId.value_or(QString()),
                         [this](const Server& s) { return factsOf(s); }));
}

RailServerFacts ServerRailModel::factsOf(const Server& server) const
{
    // Unread counts go by server, but connection and ping by gateway address, so servers with the
    // same csUrl show the same dot and status text.
    RailServerFacts f;
    f.unread = container_->read(sharedChannelsProvider).unreadOfServer(server.serverId());
    const GatewayConnectionState state = container_->read(csServerConnectionStateProvider(server.csUrl()));
    const std::optional<std::int64_t> ping = container_->read(csServerPingProvider(server.csUrl()));
    f.dotColor = connectionDotColor(state, ping);
    f.statusText = gatewayStatusText(state, ping);
    f.statusOk = state == GatewayConnectionState::connected;
    return f;
}

// Keeps one set of listeners per gateway address: with servers at X, X and Y, gatewaySubs_ holds
// two entries. When the last server at Y leaves, its entry is erased and its listeners end with
// it.
void ServerRailModel::followGateways()
{
    QSet<QString> urls;
    for (const Server& server : container_->read(serverProvider).servers)
        urls.insert(server.csUrl());
    for (auto it = gatewaySubs_.begin(); it != gatewaySubs_.end();)
        it = urls.contains(it->first) ? std::next(it) : gatewaySubs_.erase(it);
    for (const QString& url : urls) {
        if (gatewaySubs_.count(url))
            continue;
        std::vector<Subscription>& subs = gatewaySubs_[url];
        const auto changed = [this](const auto*, const auto&) { scheduleRebuild(); };
        subs.push_back(container_->listen(csServerConnectionStateProvider(url), changed));
        subs.push_back(container_->listen(csServerPingProvider(url), changed));
    }
}

void ServerRailModel::apply(ServerLayout layout)
{
    // local_ is set before the rebuild, so the edit shows at once without waiting for the save.
    // The encoded form goes into ownSaves_ before the save can come back, and layout is moved from
    // only after its last use here.
    local_ = layout;
    ownSaves_.append(encodeLayout(layout));
    while (ownSaves_.size() > ownSavesKept)
        ownSaves_.removeFirst();
    saver_->save(std::move(layout));
    rebuild();
}

RailDrag ServerRailModel::dragFrom(const QVariantMap& drag)
{
    return RailDrag{textOf(drag, "serverId"), textOf(drag, "folderId"), textOf(drag, "fromFolderId")};
}

void ServerRailModel::setDragging(bool dragging)
{
    if (dragging == dragging_)
        return;
    dragging_ = dragging;
    emit draggingChanged();
}

bool ServerRailModel::acceptsOnServer(const QVariantMap& drag, const QString& targetId) const
{
    // A drag without a serverId, such as a folder's, is refused, since folders do not nest; a
    // server is refused on itself.
    const RailDrag d = dragFrom(drag);
    return d.serverId && *d.serverId != targetId;
}

bool ServerRailModel::acceptsOnFolder(const QVariantMap& drag) const
{
    return dragFrom(drag).serverId.has_value();
}

bool ServerRailModel::acceptsAtGap(const QVariantMap& drag) const
{
    const RailDrag d = dragFrom(drag);
    return dragging_ && (d.serverId || d.folderId);
}

void ServerRailModel::dropOnServer(const QVariantMap& drag, const QString& targetId)
{
    // ch:: is needed: without it the name would find this member function, not the free one. An
    // empty result leaves the layout alone, so nothing is saved or rebuilt, and the folder id made
    // for the call goes unused.
    if (auto next = ch::dropOnServer(shown_, dragFrom(drag), targetId, defaultFolderName(), newFolderId()))
        apply(std::move(*next));
}

void ServerRailModel::dropAtGap(const QVariantMap& drag, int gap)
{
    if (auto next = ch::dropAtGap(shown_, dragFrom(drag), gap))
        apply(std::move(*next));
}

void ServerRailModel::dropOnFolder(const QVariantMap& drag, const QString& folderId)
{
    if (auto next = ch::dropOnFolder(shown_, dragFrom(drag), folderId))
        apply(std::move(*next));
}

void ServerRailModel::dropAtMemberGap(const QVariantMap& drag, const QString& folderId, int gap)
{
    if (auto next = ch::dropAtMemberGap(shown_, dragFrom(drag), folderId, gap))
        apply(std::move(*next));
}

void ServerRailModel::setFolderCollapsed(const QString& folderId, bool collapsed)
{
    // The collapsed state is part of the layout, so a toggle is saved and reaches the user's other
    // devices too.
    apply(setCollapsed(shown_, folderId, collapsed));
}

// An unknown folder gives an empty map, a folder without a colour the colour ""; editFolder reads
// "" back as no colour.
QVariantMap ServerRailModel::folderInfo(const QString& folderId) const
{
    for (const LayoutItem& item : shown_)
        if (const auto* folder = std::get_if<FolderItem>(&item); folder && folder->id == folderId)
            return {{QStringLiteral("name"), folder->name}, {QStringLiteral("color"), folder->color.value_or(QString())}};
    return {};
}

void ServerRailModel::editFolder(const QString& folderId, const QString& name, const QString& color)
{
    const QString trimmed = name.trimmed();
    const std::optional<QString> c = color.isEmpty() ? std::nullopt : std::optional<QString>(color);
    // Both edits go through one apply, so they make one save and one rebuild. A name of spaces
    // becomes the default name.
    apply(setFolderColor(renameFolder(shown_, folderId, trimmed.isEmpty() ? defaultFolderName() : trimmed), folderId, c));
}

// The text is translated when a folder is made or renamed and then stored in the layout, so it
// does not follow a later change of language.
QString ServerRailModel::defaultFolderName()
{
    return railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Folder"));
}

// The "value" of an entry is its fixed key, while "text" is translated, so whoever handles a
// choice must go by the value. Each entry but the last brings its own divider, so leaving out an
// optional one leaves no doubled divider.
QVariantList ServerRailModel::serverMenu(const QString& serverId) const
{
    // The rights of the selected server only: the other servers' bits are not known here.
    qint64 bits = 0;
    if (container_->read(serverProvider).selectedServerId == serverId) {
        const AsyncValue<qint64>& value = container_->read(myServerPermissionsProvider(serverId));
        if (value.hasValue())
            bits = value.value();
    }
    const bool muted = container_->read(mutePreferencesProvider).isServerMuted(serverId);
    // Each entry with its icon (a name in the icon font's table), as in the channel menu.
    const auto entry = [](const QString& text, const QString& value, const QString& icon) {
        return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("value"), value}, {QStringLiteral("iconName"), icon}};
    };
    const QVariantMap divider{{QStringLiteral("divider"), true}};
    QVariantList items;
    if (PermissionChecker::hasAnyAdminPermission(bits))
        items << entry(railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Server Settings")), QStringLiteral("settings"), QStringLiteral("settings")) << divider;
    // The mask tests a single bit: 132 (128 + 4) passes, while 127 has all the lower bits set and
    // fails.
    if ((bits & createInviteBit) != 0)
        items << entry(railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Invite People")), QStringLiteral("invite"), QStringLiteral("userPlus")) << divider;
    items << entry(railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Edit Server Profile")), QStringLiteral("edit_profile"), QStringLiteral("pencil")) << divider;
    // The key stays "mute" in both states, since the choice toggles; text and icon show what it
    // would do next.
    items << entry(muted ? railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Unmute Server")) : railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Mute Server")), QStringLiteral("mute"),
                   muted ? QStringLiteral("bell") : QStringLiteral("bellOff")) << divider;
    items << entry(railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Report server")), QStringLiteral("report"), QStringLiteral("flag")) << divider;
    QVariantMap leave = entry(railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Leave Server")), QStringLiteral("leave"), QStringLiteral("logOut"));
    leave.insert(QStringLiteral("color"), QStringLiteral("#ED4245"));
    items << leave;
    return items;
}

QVariantList ServerRailModel::statusMenu() const
{
    QVariantList items;
    struct Entry {
        const char* status;
        QString text;
        const char* dot;
    };
    const QList<Entry> entries{{"online", railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Online")), "#00E676"},
                               {"idle", railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Idle")), "#FFB74D"},
                               {"dnd", railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Do Not Disturb")), "#ED4245"},
                               {"invisible", railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Invisible")), "#747F8D"}};
    for (const Entry& e : entries)
        items << QVariantMap{{QStringLiteral("text"), e.text}, {QStringLiteral("value"), QLatin1String(e.status)},
                             {QStringLiteral("dotColor"), QLatin1String(e.dot)}};
    return items;
}

void ServerRailModel::toggleServerMute(const QString& serverId)
{
    container_->read(mutePreferencesProvider.notifier()).toggleServer(serverId);
}

QVariant ServerRailModel::serverOf(const QString& serverId) const
{
    const Server* server = container_->read(serverProvider).find(serverId);
    return server ? QVariant::fromValue(*server) : QVariant();
}

QString ServerRailModel::serverNameOf(const QString& serverId) const
{
    const Server* server = container_->read(serverProvider).find(serverId);
    return server ? server->name() : QString();
}

QString ServerRailModel::inviteKeyOf(const QString& serverId) const
{
    const Server* server = container_->read(serverProvider).find(serverId);
    if (!server)
        return {};
    // The vanity slug goes before the handle; a server with neither gives "", the same answer as
    // for an unknown server.
    return server->vanitySlug().value_or(server->handle().value_or(QString()));
}

void ServerRailModel::leaveServer(const QString& serverId)
{
    startDetached(runLeave(serverId));
}

QCoro::Task<void> ServerRailModel::runLeave(QString serverId)
{
    const AliveToken alive = alive_.token();
    ProviderContainer& container = *container_;
    QString error;
    try {
        co_await container.read(serverProvider.notifier()).leaveServer(serverId);
    } catch (...) {
        error = errorTextFor(std::current_exception(), railTr(QT_TRANSLATE_NOOP("ServerRailModel", "Could not leave the server — please try again")));
    }
    // An empty error means success. Nothing is sent when the model has gone, though the leave
    // itself has then run to its end.
    if (alive)
        emit leaveFinished(serverId, error);
}

void ServerRailModel::applyStatusSelection(const QString& status)
{
    RailPeople::applyStatusSelection(*container_, status);
    // Announced directly, so that the own status is read again even if no watched provider reports
    // the change.
    emit peopleChanged();
}

void ServerRailModel::selectServer(const QString& serverId)
{
    container_->read(serverProvider.notifier()).selectServer(serverId);
}

} // namespace ch
