/*
 * Supplies the channel list with rows, menus and lookups, and carries out its actions. A change of
 * the channel state rebuilds the rows, while menus and names are read when asked for. Renames and
 * deletions share run(), which waits for the request, shows a failure and reports the outcome.
 * They change the local state after the server has agreed, and that change comes back through the
 * subscription as new rows. Voice moves take a separate path that reports nothing to the user.
 */
#include "features/channels/ChannelListModel.h"

#include "features/channels/ChannelListRows.h"
#include "features/channels/ChannelNotifier.h"
#include "features/channels/ChannelsLog.h"

#include "core/state/DetachedTask.h"
#include "core/api/real/RealApiClient.h"
#include "core/api/ServerApi.h"
#include "core/notifications/MutePreferences.h"
#include "core/permissions/PermissionChecker.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace ch {

namespace {

QString listTr(const char* text)
{
    // Texts passed in have to be marked with the same "ChannelList" context, or their translations
    // are not found.
    return QCoreApplication::translate("ChannelList", text);
}


// The move shows through the rosters' own updates; a refusal is only logged.
QCoro::Task<void> sendVoiceMove(ProviderContainer* c, QString serverId, QString source, QString target, QString user)
{
    // Everything used here came in as a parameter and none of it is the model, so a move can
    // finish after the list has been destroyed.
    try {
        std::unique_ptr<ChannelApi> api = c->read(apiClientProvider)->channels();
        co_await api->voiceMove(serverId, source, target, user);
    } catch (...) {
        qCInfo(lcChannels) << "[channels] voice move refused";
    }
}

} // namespace

ChannelListModel::ChannelListModel(QObject* parent) : ChannelListModel(ProviderContainer::app(), parent) {}

ChannelListModel::ChannelListModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container), rows_(channelListRoleNames())
{
    subscriptions_.push_back(container.listen(channelProvider, [this](const auto*, const auto&) { rebuild(); }));
    // Fills the rows from the state that already exists, without waiting for a first change.
    rebuild();
}

ChannelListModel::~ChannelListModel() = default;

void ChannelListModel::setPermissions(qint64 permissions)
{
    // Writing the same value again emits nothing, so bindings on it are not evaluated for no
    // reason.
    if (permissions == permissions_)
        return;
    permissions_ = permissions;
    emit permissionsChanged();
}

void ChannelListModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    emit serverIdChanged();
}

bool ChannelListModel::canInvite() const
{
    // Tests this one bit alone; no other permission stands in for it here.
    return (permissions_ & createInviteBit) != 0;
}

bool ChannelListModel::canOpenSettings() const
{
    return PermissionChecker::hasAnyAdminPermission(permissions_);
}

void ChannelListModel::rebuild()
{
    const ChannelState& state = container_->read(channelProvider);
    // The loading flag is announced before the rows are replaced, so a directly connected handler
    // of loadingChanged still sees the previous rows.
    if (state.isLoading != loading_) {
        loading_ = state.isLoading;
        emit loadingChanged();
    }
    rows_.apply(channelListRows(state));
}

void ChannelListModel::toggleCategory(const QString& categoryId)
{
    container_->read(channelProvider.notifier()).toggleCategoryCollapse(categoryId);
}

QVariantList ChannelListModel::categoryMenu() const
{
    return categoryMenuEntries(permissions_);
}

QVariantList ChannelListModel::channelMenu(const QString& channelId) const
{
    // The mute state is read at the moment of the call, so a menu has to be requested anew after a
    // toggle to show the other entry.
    return channelMenuEntries(permissions_, container_->read(mutePreferencesProvider).isChannelMuted(channelId));
}

QVariant ChannelListModel::channelOf(const QString& channelId) const
{
    const Channel* channel = container_->read(channelProvider).findChannel(channelId);
    // The channel is copied into the variant, so the caller does not depend on the store's
    // pointer. An unknown id gives an invalid variant, which EditChannelModel::setChannelValue
    // ignores.
    return channel ? QVariant::fromValue(*channel) : QVariant();
}

QString ChannelListModel::categoryNameOf(const QString& categoryId) const
{
    for (const ChannelCategory& c : container_->read(channelProvider).categories)
        if (c.categoryId() == categoryId)
            return c.name();
    // An unknown id gives an empty name.
    return {};
}

void ChannelListModel::toggleChannelMute(const QString& channelId)
{
    container_->read(mutePreferencesProvider.notifier()).toggleChannel(channelId);
}

void ChannelListModel::copyChannelId(const QString& channelId)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(channelId);
    SnackBarOptions options;
    options.duration = std::chrono::milliseconds(1000);
    ViewRoutines::instance()->showAppSnackBar(listTr(QT_TRANSLATE_NOOP("ChannelList", "Channel ID copied")), options);
}

// The arguments are taken by value so that they live in this coroutine's frame. That matters most
// for the request: it is itself a coroutine lambda, and its captured ids and container pointer are
// stored in the function object, which must exist until the wait is over.
QCoro::Task<void> ChannelListModel::run(QString action, QString fallback, std::function<QCoro::Task<void>()> request)
{
    const AliveToken alive = alive_.token();
    // Stays empty on success, and that is how receivers of requestFinished tell success from
    // failure.
    QString error;
    try {
        co_await request();
    } catch (...) {
        error = errorTextFor(std::current_exception(), fallback);
    }
    // The message does not go through this model, so a failure is shown even when the list has
    // been closed meanwhile; the signal below does need the model.
    if (!error.isEmpty())
        ViewRoutines::instance()->showAppSnackBar(error);
    if (alive)
        emit requestFinished(action, error);
}

void ChannelListModel::renameCategory(const QString& categoryId, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    // Copied into a local so that the lambda captures the container and not this, which may be
    // gone when the request resumes.
    ProviderContainer* c = container_;
    startDetached(run(QStringLiteral("rename"), listTr(QT_TRANSLATE_NOOP("ChannelList", "Could not rename the category — please try again")),
              [c, categoryId, trimmed]() -> QCoro::Task<void> {
                  CategoryUpdate update;
                  update.name = trimmed;
                  std::unique_ptr<ServerApi> api = c->read(apiClientProvider)->servers();
                  // A refusal throws out of this wait, which skips the local rename, so the list
                  // keeps the old name and run() shows the error.
                  co_await api->updateCategory(categoryId, update);
                  c->read(channelProvider.notifier()).renameCategory(categoryId, trimmed);
              }));
}

void ChannelListModel::deleteCategory(const QString& categoryId)
{
    ProviderContainer* c = container_;
    startDetached(run(QStringLiteral("deleteCategory"), listTr(QT_TRANSLATE_NOOP("ChannelList", "Could not delete the category — please try again")),
              [c, categoryId]() -> QCoro::Task<void> {
                  std::unique_ptr<ServerApi> api = c->read(apiClientProvider)->servers();
                  co_await api->deleteCategory(categoryId);
                  // Runs after the server has agreed, so a refused deletion leaves the category in
                  // the list.
                  c->read(channelProvider.notifier()).removeCategory(categoryId);
              }));
}

void ChannelListModel::deleteChannel(const QString& channelId)
{
    ProviderContainer* c = container_;
    startDetached(run(QStringLiteral("deleteChannel"), listTr(QT_TRANSLATE_NOOP("ChannelList", "Could not delete the channel — please try again")),
              [c, channelId]() -> QCoro::Task<void> {
                  std::unique_ptr<ChannelApi> api = c->read(apiClientProvider)->channels();
                  co_await api->deleteChannel(channelId);
                  // Same order as for categories: the channel leaves the local state once the
                  // server has deleted it.
                  c->read(channelProvider.notifier()).removeChannel(channelId);
              }));
}

bool ChannelListModel::acceptsVoiceMove(const QString& sourceChannelId, const QString& targetChannelId) const
{
    // Moving from "a" to "b" is accepted; "a" to "a" would change nothing and an empty source
    // names no channel to move from, so both are refused.
    return !sourceChannelId.isEmpty() && sourceChannelId != targetChannelId;
}

void ChannelListModel::moveVoiceParticipant(const QString& userId, const QString& sourceChannelId,
                                            const QString& targetChannelId)
{
    // The rule is applied here again, so a caller that did not ask acceptsVoiceMove() first still
    // sends no pointless request.
    if (!acceptsVoiceMove(sourceChannelId, targetChannelId) || userId.isEmpty())
        return;
    startDetached(sendVoiceMove(container_, serverId_, sourceChannelId, targetChannelId, userId));
}

} // namespace ch
