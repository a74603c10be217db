/*
 * Presents the direct-message list and the accepted friends to QML and carries user actions back
 * to the stores and the service. Provider changes all arrive in onChange, which refreshes the row
 * models already asked for and then emits one signal for the computed properties. Actions that
 * wait on the service run as guarded coroutines, hold the model through a QPointer and report to a
 * script callback. The group changes share one macro that performs the call, reloads the list and
 * passes on an error text, empty on success.
 */
#include "features/dms/views/DmsModel.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "features/common/ConversationUnread.h"
#include "features/dms/DmListNotifier.h"
#include "features/common/FriendsContract.h"
#include "models/UserIdentity.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlEngine>

namespace ch {

namespace {
// Null while no app container exists; callers then fall back to an empty value or do nothing.
ProviderContainer* app()
{
    return ProviderContainer::hasApp() ? &ProviderContainer::app() : nullptr;
}

QVariant identityOf(const DmChannelMember& m)
{
    return QVariant::fromValue(UserIdentity::fromDmMember(m));
}

// Fallback text for the group operations below. It holds a non-ASCII dash, so it is converted with
// QString::fromUtf8 where it is used.
const char* const unexpected = "Something unexpected happened — please try again";
} // namespace

// The role names fix the order of the values in refreshRows and refreshFriends; a change here must
// be made there as well. No rows are built yet, since both models wait for their first read.
DmsModel::DmsModel(QObject* parent)
    : QObject(parent),
      rows_({"dmChannelId", "title", "isGroup", "unread", "selected", "partner", "others"}),
      friends_({"userId", "displayName", "globalHandle", "identity"})
{
    if (ProviderContainer* c = app()) {
        subs_.push_back(c->listen(dmListProvider, [this](const DmListState*, const DmListState&) { onChange(); }));
        subs_.push_back(c->listen(sharedFriendsProvider, [this](const FriendState*, const FriendState&) { onChange(); }));
        subs_.push_back(c->listen(currentUserIdProvider, [this](const auto*, const auto&) { onChange(); }));
    }
}

DmsModel::~DmsModel() = default;

// The signal comes last, so a handler that looks at the rows finds them already refreshed.
void DmsModel::onChange()
{
    if (rowsShown_)
        refreshRows();
    if (friendsShown_)
        refreshFriends();
    emit changed();
}

// The first read fills the model and sets the flag that makes onChange keep it current from then
// on. Later reads return the same object without rebuilding it.
KeyedListModel* DmsModel::rows()
{
    if (!rowsShown_) {
        rowsShown_ = true;
        refreshRows();
    }
    return &rows_;
}

KeyedListModel* DmsModel::friends()
{
    if (!friendsShown_) {
        friendsShown_ = true;
        refreshFriends();
    }
    return &friends_;
}

// Builds the complete list anew and lets apply bring the model to it, with the direct message's id
// as the row key. Without a container the empty list is applied, which clears the rows.
void DmsModel::refreshRows()
{
    QList<KeyedRow> out;
    if (ProviderContainer* c = app()) {
        const DmListState& s = c->read(dmListProvider);
        const QString me = viewerId();
        // Sorted again here, so the rows come out newest first whatever order the state holds.
        for (const DmChannel& dm : sortDmsByRecency(s.dmChannels)) {
            const std::optional<DmChannelMember> partner = dmPartner(dm, me);
            QVariantList others;
            for (const DmChannelMember& o : dmOthers(dm, me))
                others.append(identityOf(o));
            // An empty selectedDmId compares unequal to any id, so with no selection no row is
            // marked as selected.
            out.append(KeyedRow{dm.dmChannelId(),
                                {dm.dmChannelId(), dmListTitle(dm, me), dm.isGroup(), s.unreadFor(dm.dmChannelId()),
                                 s.selectedDmId == dm.dmChannelId(), partner ? identityOf(*partner) : QVariant(), others}});
        }
    }
    rows_.apply(std::move(out));
}

void DmsModel::refreshFriends()
{
    QList<KeyedRow> out;
    if (ProviderContainer* c = app())
        for (const Friendship& f : c->read(sharedFriendsProvider).accepted()) {
            const User& u = f.friendUser();
            out.append(KeyedRow{u.userId(),
                                {u.userId(), u.displayName(), u.globalHandle(), QVariant::fromValue(UserIdentity::fromUser(u))}});
        }
    friends_.apply(std::move(out));
}

// Empty when nobody is signed in. Code that compares a member with it must test for empty first,
// as toMap does.
QString DmsModel::viewerId() const
{
    ProviderContainer* c = app();
    return c ? c->read(currentUserIdProvider).value_or(QString()) : QString();
}

bool DmsModel::friendsLoading() const
{
    ProviderContainer* c = app();
    return c && c->read(sharedFriendsProvider).isLoading;
}

QString DmsModel::selectedDmId() const
{
    ProviderContainer* c = app();
    return c ? c->read(dmListProvider).selectedDmId.value_or(QString()) : QString();
}

bool DmsModel::isLoading() const
{
    ProviderContainer* c = app();
    return c && c->read(dmListProvider).isLoading;
}

int DmsModel::totalUnread() const
{
    ProviderContainer* c = app();
    return c ? c->read(dmListProvider).totalUnread() : 0;
}

// Needs an existing container, as c is used without a test; channel checks this before calling.
// The map is a snapshot, so a script has to ask again after the changed signal to see new values.
QVariantMap DmsModel::toMap(const DmChannel& dm) const
{
    ProviderContainer* c = app();
    const DmListState& s = c->read(dmListProvider);
    const QString me = viewerId();
    QVariantMap m;
    m.insert(QStringLiteral("dmChannelId"), dm.dmChannelId());
    m.insert(QStringLiteral("title"), dmListTitle(dm, me));
    m.insert(QStringLiteral("screenTitle"), dmScreenTitle(dm, me));
    m.insert(QStringLiteral("isGroup"), dm.isGroup());
    m.insert(QStringLiteral("unread"), s.unreadFor(dm.dmChannelId()));
    m.insert(QStringLiteral("selected"), s.selectedDmId == dm.dmChannelId());
    // A missing name becomes an invalid QVariant rather than an empty string, so a script can tell
    // an unnamed group from one whose name is empty. The owner's id below is handled the same way.
    m.insert(QStringLiteral("name"), dm.name() ? QVariant(*dm.name()) : QVariant());
    m.insert(QStringLiteral("manageMode"), dm.manageMode());
    m.insert(QStringLiteral("ownerId"), dm.ownerId() ? QVariant(*dm.ownerId()) : QVariant());
    const std::optional<DmChannelMember> partner = dmPartner(dm, me);
    m.insert(QStringLiteral("partner"), partner ? identityOf(*partner) : QVariant());
    QVariantList others;
    for (const DmChannelMember& o : dmOthers(dm, me))
        others.append(identityOf(o));
    m.insert(QStringLiteral("others"), others);
    QVariantList members;
    bool viewerIsOwner = false;
    for (const DmChannelMember& mem : dm.members()) {
        const bool isOwner = mem.role() == QLatin1String("owner");
        // Without the empty test, a member with an empty id would count as the viewer while nobody
        // is signed in.
        const bool isSelf = !me.isEmpty() && mem.userId() == me;
        // Ownership is taken from the viewer's own member entry and its role, not from the ownerId
        // put in the map above.
        if (isSelf && isOwner)
            viewerIsOwner = true;
        members.append(QVariantMap{{QStringLiteral("userId"), mem.userId()},
                                   {QStringLiteral("displayName"), mem.displayName()},
                                   {QStringLiteral("globalHandle"), mem.globalHandle()},
                                   {QStringLiteral("role"), mem.role()},
                                   {QStringLiteral("isOwner"), isOwner},
                                   {QStringLiteral("isSelf"), isSelf},
                                   {QStringLiteral("identity"), identityOf(mem)},
                                   {QStringLiteral("user"), QVariant::fromValue(mem.toUser())}});
    }
    m.insert(QStringLiteral("members"), members);
    m.insert(QStringLiteral("viewerIsOwner"), viewerIsOwner);
    return m;
}

// An empty map stands for both an unknown id and a missing container.
QVariantMap DmsModel::channel(const QString& dmChannelId) const
{
    ProviderContainer* c = app();
    if (!c)
        return {};
    const DmChannel* dm = c->read(dmListProvider).find(dmChannelId);
    return dm ? toMap(*dm) : QVariantMap();
}

bool DmsModel::contains(const QString& dmChannelId) const
{
    ProviderContainer* c = app();
    return c && c->read(dmListProvider).find(dmChannelId);
}

// Lists the direct messages a message can be forwarded to, in the order the state holds them and
// without the one it comes from.
QVariantList DmsModel::forwardTargets(const QString& dmChannelId) const
{
    QVariantList out;
    ProviderContainer* c = app();
    if (!c)
        return out;
    for (const DmChannel& dm : c->read(dmListProvider).dmChannels) {
        if (dm.dmChannelId() == dmChannelId)
            continue;
        QString label = dm.name().value_or(QString());
        // Unlike dmTitle, this fallback keeps the viewer among the names: an unnamed conversation
        // of Ann and Bo is labelled "Ann, Bo" for either of them. A name made of spaces is not
        // empty and stays the label.
        if (label.isEmpty()) {
            QStringList names;
            for (const DmChannelMember& m : dm.members())
                names.append(m.displayName());
            label = names.join(QStringLiteral(", "));
        }
        out.append(QVariantMap{{QStringLiteral("dmChannelId"), dm.dmChannelId()}, {QStringLiteral("label"), label}});
    }
    return out;
}

// Sets two separate things: the app-wide active conversation and the selection in the list store.
// deselect undoes only the second, and clearActive only the first.
void DmsModel::select(const QString& dmChannelId)
{
    ProviderContainer* c = app();
    if (!c)
        return;
    c->read(activeConversationProvider.notifier()).set(ConversationRef{DmRef{dmChannelId}});
    c->read(dmListProvider.notifier()).selectDm(dmChannelId);
}

void DmsModel::deselect()
{
    if (ProviderContainer* c = app())
        c->read(dmListProvider.notifier()).deselectDm();
}

// Publishes the active conversation from a microtask rather than at once, and pendingActive_
// records the latest request. After setActive("a") and setActive("b") in a row, the task for "a"
// finds "b" pending and stops, and the task for "b" publishes it.
void DmsModel::setActive(const QString& dmChannelId)
{
    pendingActive_ = dmChannelId;
    scheduleMicrotask([this, alive = alive_.token(), dmChannelId] {
        // The token must be tested first: if the model is gone, reading pendingActive_ would touch
        // freed memory.
        if (!alive || pendingActive_ != dmChannelId)
            return;
        pendingActive_.clear();
        // Asked for again here because the container may have gone between the request and this
        // task.
        if (ProviderContainer::hasApp())
            ProviderContainer::app().read(activeConversationProvider.notifier()).set(ConversationRef{DmRef{dmChannelId}});
    });
}

// Drops a request of setActive that has not run yet; otherwise its task would make the
// conversation active again after it was closed. A request for another id is left alone.
void DmsModel::clearActive(const QString& dmChannelId)
{
    if (pendingActive_ == dmChannelId)
        pendingActive_.clear();
    ProviderContainer* c = app();
    if (!c)
        return;
    // Only while it still names this direct message.
    const std::optional<ConversationRef>& active = c->read(activeConversationProvider);
    // The kind is tested before std::get, which throws when the variant holds another kind.
    // Comparing the id keeps a late call for "a" from clearing "b", opened in the meantime.
    if (active && std::holds_alternative<DmRef>(*active) && std::get<DmRef>(*active).dmChannelId == dmChannelId)
        c->read(activeConversationProvider.notifier()).set(std::nullopt);
}

// A value that is not callable is skipped, so a script may leave out the callback.
void DmsModel::call(const QJSValue& fn, const QVariant& value)
{
    if (!fn.isCallable())
        return;
    QJSEngine* engine = qjsEngine(this);
    QJSValue copy = fn;
    copy.call({engine ? engine->toScriptValue(value) : QJSValue(value.toString())});
}

// The callback gets an empty string once loadDms has finished. If the model is destroyed while the
// load is running, the load goes on but the callback is not called.
void DmsModel::reload(const QJSValue& done)
{
    ProviderContainer* c = app();
    if (!c)
        return;
    // done is captured by value, since the caller's reference may be gone when the coroutine
    // resumes. The QPointer turns null with the model and so must be tested after each wait.
    startGuarded([c, done, self = QPointer<DmsModel>(this)]() -> QCoro::Task<void> {
        co_await c->read(dmListProvider.notifier()).loadDms();
        if (self)
            self->call(done, QString());
    });
}

// The callback receives the id, or an empty string when the store returns none. Nothing is
// selected or made active by this method itself.
void DmsModel::openOrCreateDm(const QString& userId, const QJSValue& done)
{
    ProviderContainer* c = app();
    if (!c)
        return;
    startGuarded([c, userId, done, self = QPointer<DmsModel>(this)]() -> QCoro::Task<void> {
        const std::optional<QString> id = co_await c->read(dmListProvider.notifier()).openOrCreateDm(userId);
        if (self)
            self->call(done, id.value_or(QString()));
    });
}

// Creates the group through the service directly, not through the store's createGroup, so that a
// failure can be turned into a text for the user. The callback gets a map with error and
// dmChannelId.
void DmsModel::createGroup(const QStringList& memberIds, const QString& name, const QJSValue& done)
{
    ProviderContainer* c = app();
    if (!c)
        return;
    startGuarded([c, memberIds, name, done, self = QPointer<DmsModel>(this)]() -> QCoro::Task<void> {
        QString error;
        QString id;
        try {
            // A name of blanks only is sent as no name, while "  Team " is sent as "Team".
            const QString trimmed = name.trimmed();
            const DmChannel created = co_await c->read(apiClientProvider)
                                          ->dms()
                                          ->createGroup(memberIds, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
            // Stored before the reload, so if a later step throws, the callback gets both an error
            // and the id of the group that was created.
            id = created.dmChannelId();
            if (self) {
                // The reload comes before the selection so that the list has had the chance to
                // include the new group when it is selected.
                co_await c->read(dmListProvider.notifier()).loadDms();
                // Tested again because the model may have been destroyed during the reload; the
                // group then exists but is not opened.
                if (self) {
                    c->read(activeConversationProvider.notifier()).set(ConversationRef{DmRef{id}});
                    c->read(dmListProvider.notifier()).selectDm(id);
                }
            }
        } catch (...) {
            error = errorTextFor(std::current_exception(),
                                 QCoreApplication::translate("GroupCreateSheet", "Could not create the group — please try again"));
        }
        if (self)
            self->call(done, QVariantMap{{QStringLiteral("error"), error}, {QStringLiteral("dmChannelId"), id}});
    });
}

// Shared frame of the group operations. BODY runs inside the coroutine and may use api and the
// caller's parameters and locals, which [=] copies, even those passed by reference. It must not
// name members of the model, since that would capture this and bypass the QPointer test. Commas in
// BODY have to stand inside parentheses, or the preprocessor splits the argument. The reload is
// within the try, so an exception from it is reported like one from the operation itself.
#define CH_GROUP_OP(BODY)                                                                                    \
    ProviderContainer* c = app();                                                                            \
    if (!c)                                                                                                  \
        return;                                                                                              \
    startGuarded([=, self = QPointer<DmsModel>(this)]() -> QCoro::Task<void> {                               \
        QString error;                                                                                       \
        try {                                                                                                \
            std::unique_ptr<DmApi> api = c->read(apiClientProvider)->dms();                                  \
            BODY;                                                                                            \
            if (self)                                                                                        \
                co_await c->read(dmListProvider.notifier()).loadDms();                                       \
        } catch (...) {                                                                                      \
            error = errorTextFor(std::current_exception(), QString::fromUtf8(unexpected));                   \
        }                                                                                                    \
        if (self)                                                                                            \
            self->call(done, error);                                                                         \
    })

void DmsModel::addMember(const QString& dmChannelId, const QString& userIdOrHandle, const QJSValue& done)
{
    // Trimmed into a local before the macro, so the coroutine captures its own copy of the result.
    const QString text = userIdOrHandle.trimmed();
    CH_GROUP_OP(co_await api->addGroupMember(dmChannelId, text));
}

void DmsModel::removeMember(const QString& dmChannelId, const QString& userId, const QJSValue& done)
{
    CH_GROUP_OP(co_await api->removeGroupMember(dmChannelId, userId));
}

void DmsModel::rename(const QString& dmChannelId, const QString& name, const QJSValue& done)
{
    // An empty name clears it (a PATCH without the field would leave the old name).
    const QString text = name.trimmed();
    // The second argument is the mode and the third the name. The name is passed even when empty,
    // so "   " arrives as an empty string and not as an absent value.
    CH_GROUP_OP(co_await api->patchGroup(dmChannelId, std::nullopt, text));
}

// The counterpart of rename: the mode is given and the name is left absent, so a change of mode
// does not clear the name.
void DmsModel::setManageMode(const QString& dmChannelId, const QString& mode, const QJSValue& done)
{
    CH_GROUP_OP(co_await api->patchGroup(dmChannelId, mode, std::nullopt));
}

// An empty transferTo is passed as no new owner rather than as an empty id. As with the other
// group operations, the list is reloaded after the call.
void DmsModel::leave(const QString& dmChannelId, const QString& transferTo, bool deleteGroup, const QJSValue& done)
{
    CH_GROUP_OP(co_await api->leaveGroup(dmChannelId, deleteGroup,
                                         transferTo.isEmpty() ? std::nullopt : std::optional<QString>(transferTo)));
}

// Written out instead of using the group macro because it has its own fallback text and does not
// reload the list. The callback gets an empty string on success.
void DmsModel::forward(const QString& dmChannelId, const QString& messageId, const QString& targetId, const QJSValue& done)
{
    ProviderContainer* c = app();
    if (!c)
        return;
    startGuarded([=, self = QPointer<DmsModel>(this)]() -> QCoro::Task<void> {
        QString error;
        try {
            co_await c->read(apiClientProvider)->dms()->forwardDmMessage(dmChannelId, messageId, targetId);
        } catch (...) {
            error = errorTextFor(std::current_exception(),
                                 QCoreApplication::translate("DmScreen", "Could not forward the message — please try again"));
        }
        if (self)
            self->call(done, error);
    });
}

} // namespace ch
