/*
 * Presents the friends store to QML as four keyed lists and a few plain values. A change of
 * friends, presence or current user rebuilds the lists and then emits changed, upon which bindings
 * read the values from the container again. Operations go to the store's notifier as guarded tasks
 * and report back through a JavaScript callback. Where no application container exists, the lists
 * stay empty, the getters return defaults and operations do nothing.
 */
#include "features/friends/views/FriendsModel.h"

#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/friends/FriendNotifier.h"
#include "features/common/PresenceContract.h"
#include "models/UserIdentity.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace ch {

namespace {
ProviderContainer* app()
{
    return ProviderContainer::hasApp() ? &ProviderContainer::app() : nullptr;
}
// The order is binding: refresh fills the values of each row by position.
QList<QByteArray> roleNames()
{
    return {"userId", "displayName", "globalHandle", "identity", "status", "incoming", "kind"};
}
} // namespace

FriendsModel::FriendsModel(QObject* parent)
    : QObject(parent), all_(roleNames()), online_(roleNames()), pending_(roleNames()), blocked_(roleNames())
{
    if (ProviderContainer* c = app()) {
        // The lists are rebuilt before the signal, so handlers of changed already see the new
        // rows.
        const auto onChange = [this](const auto*, const auto&) {
            refresh();
            emit changed();
        };
        subs_.push_back(c->listen(friendProvider, onChange));
        subs_.push_back(c->listen(sharedPresenceProvider, onChange));
        subs_.push_back(c->listen(currentUserProvider, onChange));
    }
    // The listeners cover later changes; this call fills the lists with what the store holds now.
    refresh();
}

FriendsModel::~FriendsModel() = default;

// Builds the four lists from scratch in one pass and hands them over with the user id as the row
// key. An accepted friend can be in two of them: one who is online is in all and online, one who
// is offline or invisible only in all.
void FriendsModel::refresh()
{
    QList<KeyedRow> all, online, pending, blocked;
    if (ProviderContainer* c = app()) {
        const PresenceState& presence = c->read(sharedPresenceProvider);
        for (const Friendship& f : c->read(friendProvider).friendships) {
            const User& u = f.friendUser();
            // Live presence wins; the status stored with the user is used only when presence knows
            // nothing of them.
            const UserStatus status = presence.contains(u.userId()) ? presence.getPresence(u.userId()) : u.status();
            const bool isFriend = f.status() == FriendshipStatus::accepted;
            const bool isPending = f.status() == FriendshipStatus::pending;
            // The last value falls back to "blocked" for any status but accepted and pending, but
            // the branches below add a row to the blocked list only if it really has that status.
            const KeyedRow row{u.userId(),
                               {u.userId(), u.displayName(), u.globalHandle(), QVariant::fromValue(UserIdentity::fromUser(u)),
                                enumNameString(status), isIncomingRequest(f),
                                isFriend ? QStringLiteral("friend") : isPending ? QStringLiteral("pending") : QStringLiteral("blocked")}};
            if (isFriend) {
                all.append(row);
                if (status != UserStatus::offline && status != UserStatus::invisible)
                    online.append(row);
            } else if (isPending) {
                pending.append(row);
            } else if (f.status() == FriendshipStatus::blocked) {
                blocked.append(row);
            }
        }
    }
    all_.apply(std::move(all));
    online_.apply(std::move(online));
    pending_.apply(std::move(pending));
    blocked_.apply(std::move(blocked));
}

int FriendsModel::unreadRequestCount() const
{
    ProviderContainer* c = app();
    return c ? c->read(friendProvider).unreadRequestCount : 0;
}

bool FriendsModel::isLoading() const
{
    ProviderContainer* c = app();
    return c && c->read(friendProvider).isLoading;
}

QString FriendsModel::errorMessage() const
{
    ProviderContainer* c = app();
    return c ? c->read(friendProvider).errorMessage.value_or(QString()) : QString();
}

// Reports "offline" when nobody is signed in.
QString FriendsModel::ownStatus() const
{
    ProviderContainer* c = app();
    if (!c)
        return QStringLiteral("offline");
    const std::optional<QString> me = c->read(currentUserIdProvider);
    return me ? enumNameString(c->read(sharedPresenceProvider).getPresence(*me)) : QStringLiteral("offline");
}

QVariant FriendsModel::me() const
{
    ProviderContainer* c = app();
    if (!c)
        return {};
    const std::optional<User>& user = c->read(currentUserProvider);
    return user ? QVariant::fromValue(UserIdentity::fromUser(*user)) : QVariant();
}

void FriendsModel::clearUnreadCount()
{
    if (ProviderContainer* c = app())
        c->read(friendProvider.notifier()).clearUnreadCount();
}

// Calls the QML callback, if one was passed. A QVariantMap needs the engine to become a script
// object; without an engine only the value's text is passed on.
void FriendsModel::finish(const QJSValue& done, const QVariant& value)
{
    if (!done.isCallable())
        return;
    QJSEngine* engine = qjsEngine(this);
    QJSValue fn = done;
    fn.call({engine ? engine->toScriptValue(value) : QJSValue(value.toString())});
}

// Common body of the operations that take a user id. The callback gets an empty text on success,
// else the error. The model may be destroyed while the call runs, hence the QPointer: the
// operation still finishes, only the callback is dropped. Without a container the callback is not
// called.
#define CH_FRIEND_OP(CALL)                                                                                   \
    ProviderContainer* c = app();                                                                            \
    if (!c)                                                                                                  \
        return;                                                                                              \
    startGuarded([=, self = QPointer<FriendsModel>(this)]() -> QCoro::Task<void> {                           \
        QString error;                                                                                       \
        try {                                                                                                \
            co_await c->read(friendProvider.notifier()).CALL(userId);                                        \
        } catch (...) {                                                                                      \
            error = errorTextFor(std::current_exception(), QCoreApplication::translate("FriendsModel", "Something unexpected happened — please try again")); \
        }                                                                                                    \
        if (self)                                                                                            \
            self->finish(done, error);                                                                       \
    })

// accept and reject throw when refused, so their callback receives the error text. The three
// operations after them store and show their failure themselves, and their callback gets an empty
// text even then.
void FriendsModel::accept(const QString& userId, const QJSValue& done) { CH_FRIEND_OP(acceptRequest); }
void FriendsModel::reject(const QString& userId, const QJSValue& done) { CH_FRIEND_OP(rejectRequest); }
void FriendsModel::cancel(const QString& userId, const QJSValue& done) { CH_FRIEND_OP(cancelRequest); }
void FriendsModel::remove(const QString& userId, const QJSValue& done) { CH_FRIEND_OP(removeFriend); }
// Passes no user details, so the store takes name and avatar from its own list or remembers just
// the id.
void FriendsModel::block(const QString& userId, const QJSValue& done) { CH_FRIEND_OP(blockUser); }

void FriendsModel::reload()
{
    if (ProviderContainer* c = app())
        startGuarded(c->read(friendProvider.notifier()).loadFriends());
}

void FriendsModel::addFriendByHandle(const QString& handle, const QJSValue& done)
{
    ProviderContainer* c = app();
    if (!c)
        return;
    // The store expects the handle in this form: "  Mira " is looked up as "mira". A handle of
    // blanks only ends here without calling done.
    const QString h = handle.trimmed().toLower();
    if (h.isEmpty())
        return;
    startGuarded([=, self = QPointer<FriendsModel>(this)]() -> QCoro::Task<void> {
        QString result = QStringLiteral("error");
        try {
            switch (co_await c->read(friendProvider.notifier()).addFriendByHandle(h)) {
            case AddFriendResult::success: result = QStringLiteral("success"); break;
            case AddFriendResult::notFound: result = QStringLiteral("notFound"); break;
            case AddFriendResult::error: result = QStringLiteral("error"); break;
            }
        } catch (...) {
            result = QStringLiteral("error");
        }
        // The callback gets the result name, the store's current error text and the handle as it
        // was looked up. The text is read after the operation, when the store has recorded a
        // failure.
        if (self)
            self->finish(done, QVariantMap{{QStringLiteral("result"), result},
                                           {QStringLiteral("message"), self->errorMessage()},
                                           {QStringLiteral("handle"), h}});
    });
}

void FriendsModel::setOwnStatus(const QString& status)
{
    ProviderContainer* c = app();
    if (!c)
        return;
    // A name that is not a UserStatus gives no value and is ignored.
    const std::optional<UserStatus> s = enumFromName<UserStatus>(status);
    if (s)
        c->read(presenceChangesProvider)->chooseOwnStatus(*s);
}

} // namespace ch
