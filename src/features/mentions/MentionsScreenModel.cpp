/*
 * Presents the mentions state to a view as keyed rows, a body name and a few actions. Each change
 * of the state runs refresh, which rebuilds the rows and emits stateChanged. The actions go the
 * other way, to the notifier, and show their effect through that same path. Opening loads first
 * and marks read afterwards, because the marks are taken from the loaded items. Without an app
 * container the model stays empty and its actions do nothing.
 */
#include "features/mentions/MentionsScreenModel.h"

#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/router/Routes.h"
#include "core/servers/ServerState.h"
#include "features/mentions/MentionsNotifier.h"

#include <QPointer>

namespace ch {

namespace {

ProviderContainer& container()
{
    return ProviderContainer::app();
}

MentionsNotifier& notifier()
{
    return container().read(mentionsProvider.notifier());
}

// An item without an id in row 2 gets "#row2", so several of them do not share the empty key. Such
// a key belongs to the place and passes to another item when the order changes.
QString keyOf(const MentionInboxItem& item, int row)
{
    // Items without an id are all kept; they get a key of their place.
    return item.mentionId.isEmpty() ? QStringLiteral("#row%1").arg(row) : item.mentionId;
}

} // namespace

MentionsScreenModel::MentionsScreenModel(QObject* parent)
    : QObject(parent),
      rows_({"mentionId", "unread", "authorId", "authorName", "preview", "age", "context", "forum", "serverId"})
{
    // Views shown without a signed-in container (previews, route tests) show nothing.
    if (!ProviderContainer::hasApp())
        return;
    subscriptions_.push_back(container().listen(mentionsProvider, [this](const auto*, const auto&) { refresh(); }));
    refresh();
}

MentionsScreenModel::~MentionsScreenModel() = default;

void MentionsScreenModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    // The rows hold finished text, such as the relative age, so a new language needs them built
    // again.
    language_ = language;
    emit languageChanged();
    if (ProviderContainer::hasApp())
        refresh();
}

QString MentionsScreenModel::body() const
{
    // Items come before the other states: a reload or a failed load with a filled list still shows
    // the list, and loading or error appears only when there is nothing to show.
    if (!ProviderContainer::hasApp())
        return QStringLiteral("empty");
    const MentionsState& s = container().read(mentionsProvider);
    if (!s.items.isEmpty())
        return QStringLiteral("list");
    if (s.isLoading)
        return QStringLiteral("loading");
    if (s.error)
        return QStringLiteral("error");
    return QStringLiteral("empty");
}

bool MentionsScreenModel::loadingMore() const
{
    return ProviderContainer::hasApp() && container().read(mentionsProvider).isLoadingMore;
}

QString MentionsScreenModel::contextLabel(const MentionInboxItem& item)
{
    const QString name = item.channelName.value_or(QString());
    switch (item.kind) {
    case MentionSourceKind::forumPost:
        return tr("Post in #%1").arg(name);
    case MentionSourceKind::forumComment:
        return tr("Comment in #%1").arg(name);
    // A direct message without a channel name is labelled as a group; a channel name is shown
    // bare, without the # of server channels.
    case MentionSourceKind::dm:
        return name.isEmpty() ? tr("Group DM") : name;
    case MentionSourceKind::channelMessage:
    case MentionSourceKind::unknown:
        break;
    }
    return name.isEmpty() ? tr("Channel") : QStringLiteral("#") + name;
}

void MentionsScreenModel::refresh()
{
    const MentionsState& s = container().read(mentionsProvider);
    // The language is matched by its start, so "de" and "de-AT" both give German and everything
    // else gives English.
    const AppDateFormatter fmt(Texts(language_.startsWith(QLatin1String("de")) ? Language::German : Language::English),
                               container().read(timezoneProvider));
    QList<KeyedRow> next;
    next.reserve(s.items.size());
    for (int i = 0; i < s.items.size(); ++i) {
        const MentionInboxItem& item = s.items.at(i);
        // Decided by the ids rather than by the kind alone: an item that is no direct message
        // counts as forum as soon as it has a post or comment id.
        const bool forum = item.kind != MentionSourceKind::dm && (item.postId || item.commentId);
        next.append(KeyedRow{keyOf(item, i),
                             {item.mentionId, !item.isRead, item.authorId, item.authorName, item.preview,
                              fmt.formatRelative(item.createdAt.toQDateTime()), contextLabel(item), forum,
                              item.serverId.value_or(QString())}});
    }
    rows_.apply(std::move(next));
    emit stateChanged();
}

void MentionsScreenModel::open()
{
    if (ProviderContainer::hasApp())
        startGuarded(openTask());
}

QCoro::Task<void> MentionsScreenModel::openTask()
{
    // The model may be destroyed while the load is awaited, and the pointer then turns null. The
    // load itself belongs to the notifier and goes on regardless.
    QPointer<MentionsScreenModel> self(this);
    co_await notifier().load();
    // Marking read is the page's business: a page closed during the load marks nothing.
    if (self)
        co_await notifier().markAllRead();
}

void MentionsScreenModel::retry()
{
    if (ProviderContainer::hasApp())
        startGuarded(notifier().load());
}

void MentionsScreenModel::loadMore()
{
    if (ProviderContainer::hasApp())
        startGuarded(notifier().loadMore());
}

// The pointer leads into the current mentions state and holds only until that state changes, so
// callers use or copy the item at once.
const MentionInboxItem* MentionsScreenModel::find(const QString& mentionId) const
{
    for (const MentionInboxItem& item : container().read(mentionsProvider).items)
        if (item.mentionId == mentionId)
            return &item;
    return nullptr;
}

void MentionsScreenModel::dismiss(const QString& mentionId)
{
    if (!ProviderContainer::hasApp())
        return;
    if (const MentionInboxItem* item = find(mentionId))
        startGuarded(notifier().deleteMention(*item));
}

// Gives the route of the mention's conversation, or empty text when the item is gone, its kind is
// unknown or an id it needs is missing. For a server mention it also selects that server.
QString MentionsScreenModel::jumpTarget(const QString& mentionId)
{
    if (!ProviderContainer::hasApp())
        return {};
    const MentionInboxItem* item = find(mentionId);
    if (!item)
        return {};
    switch (item->kind) {
    case MentionSourceKind::channelMessage:
    case MentionSourceKind::forumPost:
    case MentionSourceKind::forumComment:
        if (!item->serverId || !item->channelId || item->serverId->isEmpty() || item->channelId->isEmpty())
            return {};
        {
            // Copied before selectServer, because item points into provider state and the change
            // of server may set off updates there.
            const QString serverId = *item->serverId;
            const QString channelId = *item->channelId;
            container().read(serverProvider.notifier()).selectServer(serverId);
            return Routes::channelPath(serverId, channelId);
        }
    case MentionSourceKind::dm:
        if (!item->dmChannelId || item->dmChannelId->isEmpty())
            return {};
        return Routes::dmPath(*item->dmChannelId);
    case MentionSourceKind::unknown:
        break;
    }
    return {};
}

} // namespace ch
