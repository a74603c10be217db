/*
 * Presents one thread to a view: it follows the thread store of the current post id, turns the
 * store's state into a property map and a list of keyed rows, and passes the user's operations
 * back to the store. Setting an id replaces the subscriptions and emits keyChanged, which triggers
 * a rebuild; later changes of the thread, the timezone or the server roster rebuild directly.
 * Operations reach the store through notifier(), which is null while no post id is set. They run
 * as guarded coroutines, and those that report an outcome check after waiting that the model still
 * exists.
 */
#include "features/forum/ForumThreadModel.h"

#include "features/forum/BoardValues.h"
#include "features/forum/ForumGrouping.h"
#include "features/forum/ForumProviders.h"
#include "features/forum/ThreadActions.h"
#include "features/common/ServerPermissions.h"
#include "features/common/ServerRosterContract.h"

#include "core/api/ApiError.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"

#include <QColor>

namespace ch {

namespace {

QString argb(quint32 c)
{
    // fromRgba keeps the alpha byte, which the plain QColor constructor for an RGB number would
    // ignore. The text has the form #AARRGGBB.
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

QVariantList reactionsOf(const QList<MessageReaction>& reactions)
{
    QVariantList out;
    for (const MessageReaction& r : reactions)
        out.append(QVariantMap{{QStringLiteral("emoji"), r.emoji()},
                               {QStringLiteral("count"), r.count()},
                               {QStringLiteral("me"), r.me()}});
    return out;
}

} // namespace

ForumThreadModel::ForumThreadModel(QObject* parent) : ForumThreadModel(ProviderContainer::app(), parent) {}

// The names given to comments_ fix the order of the values in each row that rebuild() makes. A
// name added or moved here needs the same change in the divider, comment and "more" rows there.
ForumThreadModel::ForumThreadModel(ProviderContainer& container, QObject* parent)
    : QObject(parent),
      container_(&container),
      comments_({"kind", "commentId", "authorName", "age", "content", "score", "myVote", "deleted", "reactions"})
{
    // attach() never calls rebuild() itself; it relies on this connection, so emitting keyChanged
    // is enough to refresh everything.
    connect(this, &ForumThreadModel::keyChanged, this, &ForumThreadModel::rebuild);
}

ForumThreadModel::~ForumThreadModel() = default;

void ForumThreadModel::setPostId(const QString& id)
{
    // Setting the same id again must not reach attach(): dropping the subscriptions could dispose
    // a store that nothing else watches, and its loaded comments with it.
    if (id == postId_)
        return;
    postId_ = id;
    attach();
}

void ForumThreadModel::setServerId(const QString& id)
{
    if (id == serverId_)
        return;
    serverId_ = id;
    attach();
}

void ForumThreadModel::attach()
{
    // The old thread and roster are let go first, so no change of theirs can trigger a rebuild
    // under the new ids. The names belong to the old server and go too.
    subscriptions_.clear();
    names_.clear();
    if (!postId_.isEmpty()) {
        ProviderContainer& c = *container_;
        const auto onChange = [this](const auto*, const auto&) { rebuild(); };
        // This subscription keeps the thread store alive while it is shown. notifier() also takes
        // a non-empty subscription list as the sign that a thread is attached.
        subscriptions_.push_back(c.listen(forumPostProvider(postId_), onChange));
        subscriptions_.push_back(c.listen(timezoneProvider, onChange));
        // Read once per attach and not followed. Empty text means that no user is known, which is
        // why the "is mine" tests check for it first.
        currentUserId_ = c.read(currentUserIdProvider).value_or(QString());
        if (!serverId_.isEmpty()) {
            // The table is emptied before it is filled, so members no longer on the roster do not
            // linger under their old names.
            const auto takeMembers = [this](const ServerRoster& s) {
                names_.clear();
                for (const Member& m : s.members)
                    names_.insert(m.userId(), m.effectiveName());
            };
            subscriptions_.push_back(c.listen(sharedServerRosterProvider(serverId_),
                                              [this, takeMembers](const auto*, const ServerRoster& s) {
                                                  // The names have to be in place before the rebuild,
                                                  // which looks authors and assignees up in names_.
                                                  takeMembers(s);
                                                  rebuild();
                                              }));
            // Takes the roster as it stands now, so that the rebuild set off by keyChanged below
            // can already show names.
            takeMembers(c.read(sharedServerRosterProvider(serverId_)));
        }
    }
    // Emitted even when the post id is empty, so that the rebuild clears what the last thread left
    // behind.
    emit keyChanged();
}

// The pointer is borrowed from the container and belongs to the current post id, so it is fetched
// anew for each operation and not stored.
ForumPostNotifier* ForumThreadModel::notifier() const
{
    if (subscriptions_.empty())
        return nullptr;
    return &container_->read(forumPostProvider(postId_).notifier());
}

// Builds everything afresh from the current state on each call. It also has an effect outside this
// model: when the loaded post is no longer unread and both the channel and server ids are set, it
// reports the post as read to the channel's thread list.
void ForumThreadModel::rebuild()
{
    ForumPostNotifier* n = notifier();
    if (!n) {
        post_.clear();
        comments_.apply({});
        emit stateChanged();
        return;
    }
    const ForumPostState& s = n->state();
    // Any language code starting with "de", such as "de-AT", gives German; every other value, the
    // empty one included, gives English.
    const AppDateFormatter fmt(Texts(language_.startsWith(QLatin1String("de")) ? Language::German : Language::English),
                               container_->read(timezoneProvider));
    // An author who is not on the roster is shown by user id.
    const auto nameOf = [this](const QString& userId) { return names_.value(userId, userId); };
    post_.clear();
    if (s.post) {
        const ForumPost& p = *s.post;
        const bool board = channelType_ == QLatin1String("board");
        QStringList tagLabels;
        for (const ForumTag& t : p.tags())
            tagLabels.append(forum::emojiLabel(t.emoji(), t.name()));
        const QString status = board ? p.status().value_or(QString()) : QString();
        const QString priority = board ? p.priority().value_or(QString()) : QString();
        QString assignee;
        if (board && p.assigneeRoleId()) {
            // A role takes precedence over an assigned user. The placeholder stays when the roster
            // has no such role, for instance before it has loaded; the roster subscription
            // rebuilds once it arrives.
            assignee = tr("Unknown role");
            for (const Role& r : container_->read(sharedServerRosterProvider(serverId_)).roles) {
                if (r.roleId() == *p.assigneeRoleId())
                    assignee = r.name();
            }
        } else if (board && p.assigneeId()) {
            assignee = nameOf(*p.assigneeId());
        }
        // The raw status is passed on for any channel type, while the labels and colours of status
        // and priority stay empty outside a board.
        post_ = {{QStringLiteral("title"), p.title()},
                 {QStringLiteral("body"), p.body().value_or(QString())},
                 {QStringLiteral("authorName"), nameOf(p.authorId())},
                 {QStringLiteral("age"), fmt.formatRelative(p.createdAt().toQDateTime())},
                 {QStringLiteral("locked"), p.locked()},
                 {QStringLiteral("status"), p.status().value_or(QString())},
                 {QStringLiteral("statusLabel"), status.isEmpty() ? QString() : boardStatusLabel(status)},
                 {QStringLiteral("statusColor"), status.isEmpty() ? QString() : argb(boardStatusColor(status))},
                 {QStringLiteral("priorityLabel"), priority.isEmpty() ? QString() : boardPriorityLabel(priority)},
                 {QStringLiteral("priorityColor"), priority.isEmpty() ? QString() : argb(boardPriorityColor(priority))},
                 {QStringLiteral("assignee"), assignee},
                 {QStringLiteral("tagLabels"), tagLabels},
                 {QStringLiteral("score"), p.score()},
                 {QStringLiteral("myVote"), p.myVote()},
                 {QStringLiteral("commentCount"), p.commentCount()},
                 {QStringLiteral("reactions"), reactionsOf(p.reactions())},
                 {QStringLiteral("isMine"), !currentUserId_.isEmpty() && currentUserId_ == p.authorId()}};
        // Reading the thread clears its unread mark in the channel's list.
        if (!p.unread() && !channelId_.isEmpty() && !serverId_.isEmpty())
            container_->read(forumProvider(ForumKey{channelId_, serverId_}).notifier()).onPostRead(postId_);
    }
    QList<KeyedRow> rows;
    // Two more than the comments: at most one divider and one "more" row.
    rows.reserve(s.comments.size() + 2);
    for (const ForumComment& cm : s.comments) {
        // An unset firstUnreadCommentId equals no id, so no divider is added then.
        if (s.firstUnreadCommentId == cm.commentId())
            rows.append({QStringLiteral("divider"),
                         {QStringLiteral("divider"), QString(), QString(), QString(), QString(), 0, 0, false, QVariantList()}});
        // A deleted comment keeps its row, author and score; only its text is replaced, so the
        // comments around it stay in place.
        rows.append({cm.commentId(),
                     {QStringLiteral("comment"), cm.commentId(), nameOf(cm.authorId()),
                      fmt.formatRelative(cm.createdAt().toQDateTime()), cm.isDeleted() ? tr("[deleted]") : cm.content(),
                      cm.score(), cm.myVote(), cm.isDeleted(), reactionsOf(cm.reactions())}});
    }
    // The row also stands while a load runs on a thread already shown. During the first load there
    // is no post yet, and unless more comments are reported no row appears.
    if (s.hasMoreComments || (s.isLoading && s.post))
        rows.append({QStringLiteral("more"),
                     {QStringLiteral("more"), QString(), QString(), QString(), QString(), 0, 0, false, QVariantList()}});
    comments_.apply(std::move(rows));
    // Emitted last, so that a listener finds the post map and the rows from the same state.
    emit stateChanged();
}

bool ForumThreadModel::loaded() const
{
    const ForumPostNotifier* n = notifier();
    return n && n->state().post.has_value();
}

bool ForumThreadModel::isLoading() const
{
    const ForumPostNotifier* n = notifier();
    return n && n->state().isLoading;
}

QString ForumThreadModel::error() const
{
    const ForumPostNotifier* n = notifier();
    // Empty text covers both no thread and no error.
    return n ? n->state().error.value_or(QString()) : QString();
}

void ForumThreadModel::votePost(int value)
{
    if (ForumPostNotifier* n = notifier())
        startGuarded(n->votePost(value));
}

void ForumThreadModel::voteComment(const QString& commentId, int value)
{
    if (ForumPostNotifier* n = notifier())
        startGuarded(n->voteComment(commentId, value));
}

void ForumThreadModel::togglePostReaction(const QString& emoji)
{
    if (ForumPostNotifier* n = notifier())
        startGuarded(n->togglePostReaction(emoji, std::nullopt));
}

void ForumThreadModel::toggleCommentReaction(const QString& commentId, const QString& emoji)
{
    if (ForumPostNotifier* n = notifier())
        startGuarded(n->toggleCommentReaction(commentId, emoji, std::nullopt));
}

void ForumThreadModel::submitComment(const QString& text, const QStringList& attachmentIds)
{
    const QString trimmed = text.trimmed();
    // Blank text is accepted when there are attachments. sending_ blocks a second submission until
    // runComment() has finished the first.
    if ((trimmed.isEmpty() && attachmentIds.isEmpty()) || sending_ || !notifier())
        return;
    startGuarded(runComment(trimmed, attachmentIds));
}

// The parameters are taken by value because the coroutine outlives the call: references to
// submitComment's trimmed text would dangle after the first suspension.
QCoro::Task<void> ForumThreadModel::runComment(QString text, QStringList attachmentIds)
{
    // The token has to be taken before waiting, while the model certainly exists.
    const AliveToken alive = alive_.token();
    sending_ = true;
    emit sendingChanged();
    QString failure;
    try {
        co_await notifier()->createComment(text, attachmentIds);
    } catch (const ApiError& e) {
        // A 403 gets its own message, since trying again would not help; other failures get the
        // general retry text as fallback.
        const ApiHttpError* http = e.as<ApiHttpError>();
        failure = http && http->statusCode == 403 ? tr("You don't have permission to comment on this post.")
                                                  : errorTextFor(e, tr("Could not post comment. Please try again."));
    } catch (...) {
        failure = errorTextFor(std::current_exception(), tr("Could not post comment. Please try again."));
    }
    // The model may have been destroyed during the wait. From here on its members and signals may
    // be used only if the token still holds, so success and failure both pass this check.
    if (!alive)
        co_return;
    // Cleared before the outcome is announced, so that a handler of commented or failed can submit
    // again at once.
    sending_ = false;
    emit sendingChanged();
    if (failure.isEmpty())
        emit commented();
    else
        emit failed(failure);
}

void ForumThreadModel::deleteThread()
{
    if (notifier())
        startGuarded(runDelete());
}

QCoro::Task<void> ForumThreadModel::runDelete()
{
    const AliveToken alive = alive_.token();
    // A false result is the failure reported to the view below.
    const bool ok = co_await notifier()->deletePost();
    if (!alive)
        co_return;
    if (ok)
        emit deleted();
    else
        emit failed(tr("Could not delete"));
}

QVariantList ForumThreadModel::actions() const
{
    const ForumPostNotifier* n = notifier();
    if (!n || !n->state().post)
        return {};
    const ForumPost& p = *n->state().post;
    const AsyncValue<qint64> bits = container_->read(myServerPermissionsProvider(serverId_));
    // Until the permissions have arrived they count as 0, so the menu is built as for a user
    // without the tested bit.
    const qint64 permissions = bits.hasValue() ? bits.value() : 0;
    const ThreadActionContext context{!currentUserId_.isEmpty() && currentUserId_ == p.authorId(),
                                      (permissions & (qint64(1) << 26)) != 0, channelType_ == QLatin1String("board"),
                                      p.status(), p.locked(), p.pinned()};
    QVariantList out;
    // Editing in place, assigning, priority, labels and reporting have no view here yet: their
    // entries stay out of the menu rather than doing nothing.
    static const QStringList carriedOut{QStringLiteral("lock"),    QStringLiteral("pin"),    QStringLiteral("close"),
                                        QStringLiteral("reopen"),  QStringLiteral("resolve"), QStringLiteral("reject"),
                                        QStringLiteral("delete")};
    // Keeps the order threadActions() gives. The list of allowed values and runAction() have to be
    // changed together: each value but "delete" has a branch there, and deletion goes through
    // deleteThread().
    for (const ThreadAction& a : threadActions(context)) {
        if (!carriedOut.contains(a.value))
            continue;
        QVariantMap entry{{QStringLiteral("value"), a.value}, {QStringLiteral("text"), a.label}};
        // A colour of 0 means none, and the key is then left out of the entry.
        if (a.color)
            entry.insert(QStringLiteral("color"), argb(a.color));
        out.append(entry);
    }
    return out;
}

void ForumThreadModel::runAction(const QString& value)
{
    const ForumPostNotifier* n = notifier();
    if (!n || !n->state().post)
        return;
    const ForumPost& p = *n->state().post;
    // Exactly one field is set per action. "lock" and "pin" are toggles that send the opposite of
    // the current state, so a locked thread sends locked = false; the others send a fixed status.
    // A value without a branch, "delete" included, ends without a request.
    ForumPostChange change;
    if (value == QLatin1String("lock"))
        change.locked = !p.locked();
    else if (value == QLatin1String("pin"))
        change.pinned = !p.pinned();
    else if (value == QLatin1String("close"))
        change.status = QStringLiteral("closed");
    else if (value == QLatin1String("reopen"))
        change.status = QStringLiteral("open");
    else if (value == QLatin1String("resolve"))
        change.status = QStringLiteral("resolved");
    else if (value == QLatin1String("reject"))
        change.status = QStringLiteral("wontfix");
    else
        return;
    startGuarded(runChange(std::move(change)));
}

QCoro::Task<void> ForumThreadModel::runChange(ForumPostChange change)
{
    const AliveToken alive = alive_.token();
    const bool ok = co_await notifier()->moderatePost(std::move(change));
    // A refused change must not look like one that took effect.
    if (alive && !ok)
        emit failed(tr("Something went wrong. Please try again."));
}

void ForumThreadModel::loadMoreComments()
{
    ForumPostNotifier* n = notifier();
    // A view may ask repeatedly while it scrolls; the loading test keeps a second request from
    // starting beside a running one.
    if (n && n->state().hasMoreComments && !n->state().isLoading)
        startGuarded(n->loadMoreComments());
}

void ForumThreadModel::refresh()
{
    if (ForumPostNotifier* n = notifier())
        startGuarded(n->load());
}

} // namespace ch
