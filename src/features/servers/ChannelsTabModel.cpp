/*
 * Turns drops on the channel tree into a local arrangement, shows it to QML, and later hands it to
 * the store and the server. The drop methods compute a new tree from the one on screen and pass it
 * to apply(), which keeps it in local_, derives pending_ from it and starts the timer that ends in
 * send(). Store changes come back through reconcile(), which decides whether local_ still holds. A
 * refused request ends in reloadAfterFailure(), which gives up local_ and loads the channels
 * again. New categories and separators take a shorter path: one request, then the result is added
 * to the store.
 */
#include "features/servers/ChannelsTabModel.h"

#include "features/common/ChannelContract.h"

#include "core/api/ChannelApi.h"
#include "core/api/ServerApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/state/Clock.h"
#include "core/state/DetachedTask.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace ch {

Q_LOGGING_CATEGORY(lcChannelsTab, "corvidhall.channelstab")

namespace {

// The context must be the same "ChannelsTab" that the QT_TRANSLATE_NOOP marks use, or the lookup
// finds no translation and returns the source text.
QString tabTr(const char* text)
{
    return QCoreApplication::translate("ChannelsTab", text);
}

QVariantMap channelItem(const Channel& c, bool inCategory)
{
    // The version goes to QML as a double, the number type of JavaScript, which holds whole
    // numbers exactly up to 2^53.
    return QVariantMap{{QStringLiteral("channelId"), c.channelId()},
                       {QStringLiteral("name"), c.name()},
                       {QStringLiteral("type"), enumNameString(c.type())},
                       {QStringLiteral("permissionsVersion"), double(c.permissionsVersion())},
                       {QStringLiteral("inCategory"), inCategory}};
}

} // namespace

ChannelsTabModel::ChannelsTabModel(QObject* parent) : ChannelsTabModel(ProviderContainer::app(), parent) {}

ChannelsTabModel::ChannelsTabModel(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(&container)
{
    // send() reads serverId_ and pending_ when the timer ends, not when it starts, so code that
    // switches the server or gives up the arrangement has to stop the timer too.
    sendTimer_ = Clock::instance().createTimer(std::chrono::milliseconds(sendDelayMs), TimerMode::SingleShot, this,
                                               [this] { send(); });
    store_ = container_->listen(sharedChannelsProvider, [this](const auto*, const auto&) { reconcile(); });
}

// Closing the tab drops a reorder that has not been sent yet.
ChannelsTabModel::~ChannelsTabModel() = default;

void ChannelsTabModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    // The arrangement and the waiting send belong to the server just left. With the timer still
    // running, send() would post the old server's positions under the new id.
    local_.reset();
    sendTimer_->stop();
    emit serverIdChanged();
    emit treeChanged();
}

bool ChannelsTabModel::loading() const
{
    return container_->read(sharedChannelsProvider).isLoading;
}

ChannelTree ChannelsTabModel::tree() const
{
    const ChannelState& s = container_->read(sharedChannelsProvider);
    // local_ may be empty; the layout is then built from the store's categories and channels
    // alone.
    return reconcileLayout(s.categories, s.channels, local_);
}

void ChannelsTabModel::reconcile()
{
    // A channel or category added or removed anywhere replaces the arrangement with the store's.
    if (local_) {
        const ChannelState& s = container_->read(sharedChannelsProvider);
        const ChannelTree shown = reconcileLayout(s.categories, s.channels, local_);
        // This compares the addresses of the two lists' data, not their contents: the arrangement
        // survives only if reconcileLayout() handed back the very same shared list. A newly built
        // list drops it, even if its entries look alike.
        if (!(shown.constData() == local_->constData()))
            local_.reset();
    }
    // Sent even if the arrangement stays, because loading is announced by this signal too.
    emit treeChanged();
}

QVariantList ChannelsTabModel::treeItems() const
{
    QVariantList out;
    for (const RailNode& node : tree()) {
        if (const auto* channel = std::get_if<ChannelNode>(&node)) {
            out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("channel")},
                                   {QStringLiteral("channel"), channelItem(channel->channel, false)}});
            continue;
        }
        // A node that is not a channel must be a category here; std::get would throw for another
        // kind.
        const auto& category = std::get<CategoryNode>(node);
        QVariantList channels;
        for (const Channel& c : category.channels)
            channels.append(channelItem(c, true));
        out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("category")},
                               {QStringLiteral("category"),
                                QVariantMap{{QStringLiteral("categoryId"), category.category.categoryId()},
                                            {QStringLiteral("name"), category.category.name()}}},
                               {QStringLiteral("channels"), channels}});
    }
    return out;
}

// The ids decide the kind of drop, and a channel id wins over a category id. Channel "a" with
// source "x" is taken out of its category, "a" with an empty source moves along the top level, and
// only an empty channel id lets categoryId move a whole category. With both empty nothing is
// applied or sent.
void ChannelsTabModel::dropOnGap(const QString& channelId, const QString& sourceCategoryId, const QString& categoryId,
                                 int gap)
{
    const ChannelTree current = tree();
    if (!channelId.isEmpty() && !sourceCategoryId.isEmpty())
        apply(extractToTopLevelGap(current, channelId, gap));
    else if (!channelId.isEmpty())
        apply(moveNodeToGap(current, gap, channelId));
    else if (!categoryId.isEmpty())
        apply(moveNodeToGap(current, gap, std::nullopt, categoryId));
}

void ChannelsTabModel::dropOnHeader(const QString& channelId, const QString& categoryId)
{
    if (channelId.isEmpty())
        return;
    const ChannelTree current = tree();
    // The end of the category is its channel count: with three channels the index is 3, behind 0,
    // 1 and 2. An empty category gives 0, and so does an id that is not in the tree.
    int count = 0;
    for (const RailNode& node : current)
        if (const auto* c = std::get_if<CategoryNode>(&node); c && c->category.categoryId() == categoryId)
            count = int(c->channels.size());
    apply(moveChannelIntoCategoryAt(current, channelId, categoryId, count));
}

void ChannelsTabModel::dropOnInnerGap(const QString& channelId, const QString& sourceCategoryId,
                                      const QString& categoryId, int gap)
{
    if (channelId.isEmpty())
        return;
    const ChannelTree current = tree();
    // Coming from elsewhere, the channel needs only its target gap. Within one category the
    // reorder works on indices, so the channel's present index has to be found first; if the
    // category or the channel is not in the tree, nothing changes and no send is started.
    if (sourceCategoryId != categoryId) {
        apply(moveChannelIntoCategoryAt(current, channelId, categoryId, gap));
        return;
    }
    for (const RailNode& node : current) {
        const auto* c = std::get_if<CategoryNode>(&node);
        if (!c || c->category.categoryId() != categoryId)
            continue;
        for (int from = 0; from < c->channels.size(); ++from)
            if (c->channels[from].channelId() == channelId) {
                apply(reorderWithinCategory(current, categoryId, from, gap));
                return;
            }
    }
}

void ChannelsTabModel::apply(ChannelTree next)
{
    // local_ is set before the signal, since QML reads the tree again through treeItems() when it
    // arrives. pending_ is computed from the whole new tree and replaces the previous one, so
    // three quick drops lead to one send that carries the result of all three.
    local_ = std::move(next);
    emit treeChanged();
    pending_ = toPositionUpdates(*local_);
    sendTimer_->start();
}

void ChannelsTabModel::send()
{
    if (serverId_.isEmpty())
        return;
    // The store takes the order before the server has answered, so the rest of the app follows at
    // once; a refusal is undone later by loading the channels again.
    container_->read(channelActionsProvider)->applyReorder(pending_.channels, pending_.categories);
    // Started one after the other without waiting: channels first, then each category in order.
    startDetached(sendPositions(serverId_, pending_.channels));
    // Each category is a request of its own, so a reorder that touches four categories makes five
    // requests, and some may fail while others succeed.
    for (const CategoryPositionUpdate& u : pending_.categories)
        startDetached(sendCategoryPosition(serverId_, u.categoryId, u.position));
}

// The parameters are taken by value because the coroutine outlives the call: references to
// serverId_ or pending_ could change or dangle during the wait.
QCoro::Task<void> ChannelsTabModel::sendPositions(QString serverId, QList<ChannelPositionUpdate> channels)
{
    // The token is taken before the wait, as the tab may be closed by the time the answer comes.
    // After a failure it is asked before a member is touched.
    const AliveToken alive = alive_.token();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    try {
        co_await api->updateChannelPositions(serverId, std::move(channels));
    } catch (...) {
        qCWarning(lcChannelsTab) << "channel order not saved:" << errorTextFor(std::current_exception());
        if (alive)
            reloadAfterFailure(serverId);
    }
}

QCoro::Task<void> ChannelsTabModel::sendCategoryPosition(QString serverId, QString categoryId, int position)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    // Only the position is filled in; the other fields of the update keep their defaults.
    CategoryUpdate update;
    update.position = position;
    try {
        co_await api->updateCategory(categoryId, update);
    } catch (...) {
        qCWarning(lcChannelsTab) << "category order not saved:" << errorTextFor(std::current_exception());
        if (alive)
            reloadAfterFailure(serverId);
    }
}

// A refused part of a reorder leaves the server with an order the screen does not show: the
// arrangement goes and the store loads the server's order again, so that nothing on screen
// claims a place the server did not take.
void ChannelsTabModel::reloadAfterFailure(const QString& serverId)
{
    // Several requests of one reorder can fail together; reloading_ lets the first one show the
    // message and load, and the rest return here. A failure for a server that is no longer shown
    // is ignored as well.
    if (reloading_ || serverId != serverId_)
        return;
    reloading_ = true;
    local_.reset();
    // A drop made while the failed requests were under way is given up too, because it was built
    // on the order the server refused.
    sendTimer_->stop();
    ViewRoutines::instance()->showAppSnackBar(
        tabTr(QT_TRANSLATE_NOOP("ChannelsTab", "Could not save the channel order — please try again")),
        SnackBarOptions::error());
    startDetached(reload(serverId));
}

QCoro::Task<void> ChannelsTabModel::reload(QString serverId)
{
    const AliveToken alive = alive_.token();
    co_await container_->read(channelActionsProvider)->loadChannels(serverId);
    if (alive)
        reloading_ = false;
}

// Gaps are not filled: positions 0, 2 and 5 give 6. The search starts at 0, so an empty list or
// one with only negative positions gives 1.
int ChannelsTabModel::nextCategoryPosition(const QList<ChannelCategory>& categories)
{
    qint64 highest = 0;
    for (const ChannelCategory& c : categories)
        highest = std::max(highest, c.position());
    return int(highest) + 1;
}

void ChannelsTabModel::createCategory(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || serverId_.isEmpty())
        return;
    // The position comes from the categories the store holds at this moment, not from the
    // arrangement on screen.
    startDetached(runCreateCategory(trimmed, nextCategoryPosition(container_->read(sharedChannelsProvider).categories)));
}

QCoro::Task<void> ChannelsTabModel::runCreateCategory(QString name, int position)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<ServerApi> api = container_->read(apiClientProvider)->servers();
    const QString serverId = serverId_;
    try {
        const ChannelCategory created = co_await api->createCategory(serverId, name, position);
        container_->read(channelActionsProvider)->addCategory(created);
    } catch (...) {
        if (alive)
            ViewRoutines::instance()->showAppSnackBar(
                errorTextFor(std::current_exception(),
                             tabTr(QT_TRANSLATE_NOOP("ChannelsTab", "Could not create the category — please try again"))),
                SnackBarOptions{});
    }
}

void ChannelsTabModel::createSeparator(const QString& label, const QString& categoryId)
{
    if (serverId_.isEmpty())
        return;
    const QString trimmed = label.trimmed();
    // An empty category id becomes nullopt, which stands for no category, rather than being sent
    // as an id.
    startDetached(runCreateSeparator(trimmed.isEmpty() ? QStringLiteral("\u2500") : trimmed,
                                     categoryId.isEmpty() ? std::nullopt : std::optional<QString>(categoryId)));
}

QCoro::Task<void> ChannelsTabModel::runCreateSeparator(QString name, std::optional<QString> categoryId)
{
    const AliveToken alive = alive_.token();
    std::unique_ptr<ChannelApi> api = container_->read(apiClientProvider)->channels();
    const QString serverId = serverId_;
    try {
        const Channel created = co_await api->createChannel(serverId, categoryId, name, ChannelType::separator, 0);
        container_->read(channelActionsProvider)->addChannel(created);
    } catch (...) {
        const QString error = errorTextFor(std::current_exception());
        qCDebug(lcChannelsTab).noquote() << "[createSeparatorChannel] failed:" << error;
        if (alive)
            ViewRoutines::instance()->showAppSnackBar(
                tabTr(QT_TRANSLATE_NOOP("ChannelsTab", "Couldn't create channel: ")) + error, SnackBarOptions::error());
    }
}

} // namespace ch
