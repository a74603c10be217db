/*
 * Holds the signed-in user's friendships, requests and blocks as one FriendState and keeps it
 * current. Operations send their REST call and then run loadFriends, which replaces the whole list
 * with the service's answer plus the locally remembered blocks. Gateway events either trigger the
 * same reload or patch the list in place. Coroutines take an alive token before their first
 * suspension and test it before touching members again, since the notifier can be destroyed while
 * a request is under way.
 */
#include "features/friends/FriendNotifier.h"

#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/auth/UserSession.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/notifications/AppEventBus.h"
#include "core/state/Microtask.h"
#include "core/storage/PreferenceStore.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "core/utils/Overloaded.h"
#include "core/websocket/GatewayProviders.h"

#include <QCoroTask>

namespace ch {

namespace {
// The dash in these texts is not ASCII, so they are converted with fromUtf8 where they are used.
const char* const loadFallback = "Could not load your friends — please try again";
const char* const sendFallback = "Could not send the friend request — please try again";
const char* const removeFallback = "Could not remove this friend — please try again";
const char* const blockFallback = "Could not block this user — please try again";
} // namespace

namespace detail {
std::unique_ptr<FriendNotifier> buildFriendNotifier(Ref& ref)
{
    ref.read(userSessionRegistryProvider)
        ->registerPerUserProvider(6, QStringLiteral("friendProvider"),
                                  [](ProviderContainer& c) { c.invalidate(friendProvider); });
    // The value is not needed here. Watching it is what causes a rebuild on an account change, and
    // the constructor, which only reads the id, then loads the block list of the new account.
    ref.watch(currentUserIdProvider);
    return std::make_unique<FriendNotifier>(ref);
}
} // namespace detail

FriendNotifier::FriendNotifier(Ref& ref)
    : Notifier(FriendState{}), ref_(ref),
      blocks_(ref.read(preferenceStoreProvider).get(), ref.read(currentUserIdProvider).value_or(QString()))
{
    ref.onDispose([this] { events_.cancel(); });
    // A new gateway client brings its own event stream, so the subscription has to move to it.
    ref.listen(qorGatewayClientProvider,
               [this](const std::shared_ptr<QorGatewayClient>*, const std::shared_ptr<QorGatewayClient>&) { follow(); });
    // The first subscription and load run after the constructor has returned. The notifier may be
    // gone by then, so the token is checked first. Without a signed-in user nothing is loaded.
    scheduleMicrotask([this, alive = aliveToken()] {
        if (!alive)
            return;
        follow();
        if (ref_.read(currentUserIdProvider))
            startGuarded(loadFriends());
    });
}

// Cancels the old subscription first, so that events of a replaced client no longer arrive. With
// no client the notifier stays unsubscribed until the listener in the constructor calls this
// again.
void FriendNotifier::follow()
{
    events_.cancel();
    if (const std::shared_ptr<QorGatewayClient> client = ref_.read(qorGatewayClientProvider))
        events_ = client->events().listen([this](const GatewayEvent& e) { onEvent(e); });
}

// Handles its own failures: they end up in errorMessage and the friendships already shown stay.
// Awaiting it therefore tells a caller that the load has ended, not that it succeeded.
QCoro::Task<void> FriendNotifier::loadFriends()
{
    const AliveToken alive = aliveToken();
    updateState([](const FriendState& s) {
        FriendState n = s;
        n.isLoading = true;
        return n;
    });
    std::shared_ptr<ApiClient> api = ref_.read(apiClientProvider);
    // Without an API client the list stays as it is; only the loading flag is taken back.
    if (!api) {
        updateState([](const FriendState& s) {
            FriendState n = s;
            n.isLoading = false;
            return n;
        });
        co_return;
    }
    try {
        std::unique_ptr<FriendApi> friends = api->friends();
        std::unique_ptr<FriendApi> pendingApi = api->friends();
        // Both requests in flight at once.
        QCoro::Task<QList<Friendship>> a = friends->getFriends();
        QCoro::Task<QList<Friendship>> p = pendingApi->getPendingRequests();
        // A QCoro task starts when it is called, not when it is awaited, so awaiting the two in
        // turn does not put the requests in sequence.
        QList<Friendship> accepted = co_await std::move(a);
        QList<Friendship> pending = co_await std::move(p);
        if (!alive)
            co_return;
        // The state is read only now, after the waits, so that changes made meanwhile, such as a
        // raised unread count, are not overwritten by an older copy.
        FriendState n = state();
        n.friendships = withKnownBlocks(accepted, pending);
        n.isLoading = false;
        setState(std::move(n));
    } catch (...) {
        if (!alive)
            co_return;
        FriendState n = state();
        n.isLoading = false;
        n.errorMessage = errorTextFor(std::current_exception(), QString::fromUtf8(loadFallback));
        setState(std::move(n));
    }
}

// Looks the handle up and sends the request to the user found. An unknown handle gives notFound
// without an error text; an exception gives error with the text stored in the state.
QCoro::Task<AddFriendResult> FriendNotifier::addFriendByHandle(QString handle)
{
    const AliveToken alive = aliveToken();
    updateState([](const FriendState& s) {
        FriendState n = s;
        n.isLoading = true;
        n.errorMessage.reset();
        return n;
    });
    std::shared_ptr<ApiClient> api = ref_.read(apiClientProvider);
    try {
        std::optional<User> user = co_await api->friends()->lookupUserByHandle(handle);
        if (!alive)
            co_return AddFriendResult::error;
        if (!user) {
            updateState([](const FriendState& s) {
                FriendState n = s;
                n.isLoading = false;
                return n;
            });
            co_return AddFriendResult::notFound;
        }
        // Throws when the request is refused, which leads to the catch below. On success its
        // reload clears isLoading; a failing reload does not throw, so the result is still
        // success.
        co_await sendRequest(user->userId());
        co_return AddFriendResult::success;
    } catch (...) {
        if (alive) {
            FriendState n = state();
            n.isLoading = false;
            n.errorMessage = errorTextFor(std::current_exception(), QString::fromUtf8(sendFallback));
            setState(std::move(n));
        }
        co_return AddFriendResult::error;
    }
}

// The service's answer is not merged by hand: a reload fetches the new list. A refused call throws
// before the reload, leaving the state untouched.
QCoro::Task<void> FriendNotifier::sendRequest(QString userId)
{
    const AliveToken alive = aliveToken();
    co_await ref_.read(apiClientProvider)->friends()->sendFriendRequest(userId);
    if (alive)
        co_await loadFriends();
}

QCoro::Task<void> FriendNotifier::acceptRequest(QString userId)
{
    const AliveToken alive = aliveToken();
    co_await ref_.read(apiClientProvider)->friends()->acceptFriendRequest(userId);
    if (alive)
        co_await loadFriends();
}

QCoro::Task<void> FriendNotifier::rejectRequest(QString userId)
{
    const AliveToken alive = aliveToken();
    co_await ref_.read(apiClientProvider)->friends()->rejectFriendRequest(userId);
    if (alive)
        co_await loadFriends();
}

// Withdrawing a request and ending a friendship are the same call to the service.
QCoro::Task<void> FriendNotifier::cancelRequest(QString userId)
{
    co_await removeFriend(std::move(userId));
}

QCoro::Task<void> FriendNotifier::removeFriend(QString userId)
{
    co_await removeOrBlock(std::move(userId), false, std::nullopt);
}

QCoro::Task<void> FriendNotifier::blockUser(QString userId, std::optional<User> known)
{
    co_await removeOrBlock(std::move(userId), true, std::move(known));
}

// Drops remembered blocks that the service's lists contradict, then appends the rest as blocked
// friendships. With accepted [A], pending [B] and blocks [B, C], B's block is forgotten and the
// result is A, B, C.
QList<Friendship> FriendNotifier::withKnownBlocks(const QList<Friendship>& accepted, const QList<Friendship>& pending)
{
    QList<Friendship> out = accepted + pending;
    // A user listed as friend or request again was unblocked elsewhere.
    for (const Friendship& f : out)
        blocks_.remove(f.friendUser().userId());
    const QString me = ref_.read(currentUserIdProvider).value_or(QString());
    // A block has no record from the service, so the user id also serves as the friendship's id,
    // and the signed-in user is entered as the one who made it.
    for (const User& u : blocks_.users())
        out.append(Friendship(u.userId(), u.userId(), FriendshipStatus::blocked, me, DateTime(), u));
    return out;
}

// Shared path of remove, cancel, block and unblock. Unblocking is removeFriend on a blocked user.
// The local block list changes only after the service's answer, so a refused call leaves it as it
// was.
QCoro::Task<void> FriendNotifier::removeOrBlock(QString userId, bool block, std::optional<User> known)
{
    const AliveToken alive = aliveToken();
    updateState([](const FriendState& s) {
        FriendState n = s;
        n.isLoading = true;
        n.errorMessage.reset();
        return n;
    });
    std::shared_ptr<ApiClient> api = ref_.read(apiClientProvider);
    // The exception is kept rather than handled in the catch blocks, because the 404 case below
    // may still turn it into a success.
    std::exception_ptr failure;
    bool notFound = false;
    try {
        if (block)
            co_await api->friends()->blockUser(userId);
        else
            co_await api->friends()->removeFriend(userId);
    } catch (const ApiError& error) {
        const ApiHttpError* http = error.as<ApiHttpError>();
        notFound = http && http->statusCode == 404;
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // Lifting a remembered block the service no longer holds (lifted elsewhere) is done.
    if (!block && notFound && blocks_.contains(userId))
        failure = nullptr;
    if (failure) {
        const QString text = errorTextFor(failure, QString::fromUtf8(block ? blockFallback : removeFallback));
        FriendState n = state();
        n.isLoading = false;
        n.errorMessage = text;
        setState(std::move(n));
        ViewRoutines::instance()->showAppSnackBar(text, SnackBarOptions::error());
        co_return;
    }
    if (block) {
        // The user's details come from the current list if they are in it, else from the caller,
        // else the entry has only the id. They are copied here because the reload below replaces
        // the list that the pointer points into.
        const Friendship* before = state().find(userId);
        User user = before ? before->friendUser() : known.value_or(User(userId, QString(), QString()));
        // An entry under another id would never be found by contains or remove for this user, so
        // mismatched details are discarded.
        if (user.userId() != userId)
            user = User(userId, QString(), QString());
        blocks_.add(user);
    } else {
        blocks_.remove(userId);
    }
    // Runs after the block list was updated, as it builds the new friendships from it. It also
    // clears isLoading.
    co_await loadFriends();
}

void FriendNotifier::clearUnreadCount()
{
    if (state().unreadRequestCount == 0)
        return;
    FriendState n = state();
    n.unreadRequestCount = 0;
    setState(std::move(n));
}

// Runs for each gateway event; kinds without a handler of their own fall to the generic one at the
// end and are ignored.
void FriendNotifier::onEvent(const GatewayEvent& event)
{
    std::visit(Overloaded{
                   [this](const FriendRequestReceivedEvent& e) {
                       // The reload runs up to its first wait right here and sets isLoading. The
                       // state is copied after that, so the copy with the raised count keeps the
                       // flag.
                       startGuarded(loadFriends());
                       FriendState n = state();
                       n.unreadRequestCount += 1;
                       setState(std::move(n));
                       AppEventBus::instance().add(FriendRequestNotification{e.displayName});
                   },
                   [this](const FriendRequestAcceptedEvent& e) {
                       startGuarded(loadFriends());
                       AppEventBus::instance().add(FriendAcceptedNotification{e.displayName});
                   },
                   [this](const FriendRemovedEvent& e) {
                       // The event names the user, so the entry is removed without a reload.
                       // Listeners are told only if something was removed.
                       FriendState n = state();
                       const qsizetype before = n.friendships.size();
                       n.friendships.removeIf(
                           [&](const Friendship& f) { return f.friendUser().userId() == e.userId; });
                       if (n.friendships.size() != before)
                           setState(std::move(n));
                   },
                   [this](const UserUpdatedEvent& e) {
                       // Separates an avatar field missing from the event, which gives an empty
                       // Patch, from one that was sent, which gives a Patch with the value.
                       const auto keep = [](const std::optional<QString>& v) {
                           return v ? Patch<QString>(*v) : Patch<QString>();
                       };
                       FriendState n = state();
                       for (Friendship& f : n.friendships) {
                           if (f.friendUser().userId() != e.userId)
                               continue;
                           const User u = f.friendUser().copyWith({
                               .globalHandle = e.globalHandle,
                               .avatarUrl = keep(e.avatarUrl),
                               .avatarThumbUrl = keep(e.avatarThumbUrl),
                               .avatarHash = keep(e.avatarHash),
                               .displayName = e.displayName,
                           });
                           f = f.copyWith({.friendUser = u});
                       }
                       // Updates about users who are not in the list, or that change nothing, do
                       // not reach the listeners.
                       if (n.friendships != state().friendships)
                           setState(std::move(n));
                   },
                   [](const auto&) {},
               },
               event);
}

} // namespace ch
