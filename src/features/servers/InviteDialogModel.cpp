/*
 * Makes an invite link for a server and sends it to friends as direct messages. start() loads the
 * friends who are not yet members and, unless the server's own link is used, asks for an invite
 * code through mint(). Changing the options throws the code away and asks for a new one.
 * activeLink() picks the link that copyLink() and runSend() use, and canSend() depends on it.
 * Methods that change something the dialog shows finish with emitState(), which keeps the send
 * button in step.
 */
#include "features/servers/InviteDialogModel.h"

#include "core/api/DmApi.h"
#include "core/api/FriendApi.h"
#include "core/api/ServerApi.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/state/Microtask.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "features/common/FriendsContract.h"
#include "features/servers/InviteLinks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace ch {

namespace {

const QList<std::optional<int>> kMaxUses{std::nullopt, 1, 5, 10, 25, 50, 100};
// Seconds, with none for an invite that does not expire. A value added here needs its own case in
// expiryLabel(), or the menu shows the bare number.
const QList<std::optional<int>> kExpiry{std::nullopt, 1800, 3600, 21600, 43200, 86400, 604800};

// Undefined and null from QML both mean no limit, and so does a value that cannot be read as a
// whole number, such as "abc".
std::optional<int> intOrNone(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QVariant noneOrInt(const std::optional<int>& value)
{
    // A nullptr variant reaches QML as null, whereas an empty QVariant would be undefined.
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

void snack(const QString& text)
{
    ViewRoutines::instance()->showAppSnackBar(text);
}

} // namespace

// The role names stand in the same order as the values friendsUpdated() puts into each row; change
// both together.
InviteDialogModel::InviteDialogModel(QObject* parent)
    : ServerViewModel(parent), friendRows_({"userId", "displayName", "handle", "chosen", "selectable"})
{
}

InviteDialogModel::~InviteDialogModel() = default;

void InviteDialogModel::setServerId(const QString& serverId)
{
    if (serverId == serverId_)
        return;
    serverId_ = serverId;
    emit configChanged();
}

void InviteDialogModel::setSlug(const QString& slug)
{
    // After start() the slug is fixed, because the kind of link chosen from it has already decided
    // whether a code is requested.
    if (slug == slug_ || started_)
        return;
    slug_ = slug;
    kind_ = hasSlug() ? Kind::ServerLink : Kind::InviteCode;
    emit configChanged();
    emitState();
}

QString InviteDialogModel::linkKind() const
{
    return kind_ == Kind::ServerLink ? QStringLiteral("serverLink") : QStringLiteral("inviteCode");
}

QString InviteDialogModel::activeLink() const
{
    // Without a usable server link the code is taken. The result is empty while a code is being
    // made or after that failed, which blocks both copying and sending.
    if (kind_ == Kind::ServerLink && hasSlug())
        return joinLinkFor(slug_);
    if (code_)
        return inviteLinkFor(*code_);
    return {};
}

QVariant InviteDialogModel::maxUses() const
{
    return noneOrInt(options_.maxUses);
}

QVariant InviteDialogModel::expiry() const
{
    return noneOrInt(options_.expiry);
}

QString InviteDialogModel::maxUsesLabel(const QVariant& value)
{
    const std::optional<int> n = intOrNone(value);
    if (!n)
        return tr("Unlimited");
    // English and German share the plural rule: the "one" form for 1 only.
    return *n == 1 ? tr("%1 use").arg(*n) : tr("%1 uses").arg(*n);
}

QString InviteDialogModel::expiryLabel(const QVariant& value)
{
    // None is treated like 0 and reads "Never". A value without a case appears as plain seconds:
    // 7200 gives "7200".
    switch (intOrNone(value).value_or(0)) {
    case 0: return tr("Never");
    case 1800: return tr("30 minutes");
    case 3600: return tr("1 hour");
    case 21600: return tr("6 hours");
    case 43200: return tr("12 hours");
    case 86400: return tr("1 day");
    case 604800: return tr("7 days");
    default: return QString::number(value.toInt());
    }
}

QVariantList InviteDialogModel::maxUsesChoices() const
{
    QVariantList out;
    for (const std::optional<int>& n : kMaxUses)
        out.append(QVariantMap{{QStringLiteral("value"), noneOrInt(n)}, {QStringLiteral("text"), maxUsesLabel(noneOrInt(n))}});
    return out;
}

QVariantList InviteDialogModel::expiryChoices() const
{
    QVariantList out;
    for (const std::optional<int>& s : kExpiry)
        out.append(QVariantMap{{QStringLiteral("value"), noneOrInt(s)}, {QStringLiteral("text"), expiryLabel(noneOrInt(s))}});
    return out;
}

void InviteDialogModel::friendsUpdated()
{
    QList<KeyedRow> rows;
    const bool full = chosen_.size() >= kMaxRecipients;
    for (const Friendship& f : friends_) {
        const User& user = f.friendUser();
        const bool chosen = chosen_.contains(user.userId());
        // Once the limit is reached, only the chosen friends stay selectable, so that one can be
        // taken off to make room for another.
        rows.append(KeyedRow{user.userId(), {user.userId(), user.displayName(), user.globalHandle(), chosen, chosen || !full}});
    }
    friendRows_.apply(std::move(rows));
    emit friendsChanged();
}

void InviteDialogModel::setHandleText(const QString& text)
{
    if (text == handleText_)
        return;
    handleText_ = text;
    emit handleTextChanged();
    emitState();
}

bool InviteDialogModel::canSend() const
{
    return !sending_ && !activeLink().isEmpty() && (!chosen_.isEmpty() || !handleText_.trimmed().isEmpty());
}

void InviteDialogModel::emitState()
{
    emit stateChanged();
    // canSendChanged goes out only when the answer flips, measured against lastCanSend_. Code that
    // changes the link, the recipients, the handle or sending_ has to come through here, or the
    // button keeps its old state.
    const bool now = canSend();
    if (now != lastCanSend_) {
        lastCanSend_ = now;
        emit canSendChanged();
    }
}

void InviteDialogModel::start()
{
    if (started_)
        return;
    started_ = true;
    // Set before the microtask runs, so the dialog shows the code as being made from its first
    // state on.
    if (kind_ == Kind::InviteCode)
        minting_ = true;
    emitState();
    scheduleMicrotask([this, alive = alive()] {
        if (!alive)
            return;
        startGuarded(loadPickerData());
        // Asked again, because the kind of link may have been switched before the microtask ran.
        if (kind_ == Kind::InviteCode)
            startGuarded(mint());
    });
}

QCoro::Task<void> InviteDialogModel::mint()
{
    // A code at hand is kept, so a caller that wants a new one has to reset code_ first, as
    // changeOptions() does.
    if (code_)
        co_return;
    const AliveToken alive = this->alive();
    // Requests can overlap when options change quickly, and their answers may come in another
    // order. With generations 1, 2 and 3 under way only the answer to 3 is stored; the older ones
    // return below without touching the state, so minting_ stays set until the newest is done.
    const quint64 generation = ++mintGeneration_;
    minting_ = true;
    mintFailed_ = false;
    emitState();
    const QString serverId = serverId_;
    const Options asked = options_;
    std::optional<QString> code;
    try {
        code = co_await api()->servers()->createInvite(serverId, asked.expiry, asked.maxUses);
    } catch (...) {
        // The failure's text is not shown: the dialog says it could not create an invite.
    }
    if (!alive || generation != mintGeneration_)
        co_return;
    code_ = code;
    mintFailed_ = !code;
    minting_ = false;
    emitState();
}

void InviteDialogModel::changeOptions(const Options& next)
{
    // Choosing the same values again keeps the present code and makes no request.
    if (next == options_)
        return;
    options_ = next;
    code_.reset();
    optionsTouched_ = true;
    emitState();
    startGuarded(mint());
}

void InviteDialogModel::setMaxUses(const QVariant& value)
{
    changeOptions(Options{intOrNone(value), options_.expiry});
}

void InviteDialogModel::setExpiry(const QVariant& value)
{
    changeOptions(Options{options_.maxUses, intOrNone(value)});
}

void InviteDialogModel::selectLinkKind(const QString& kind)
{
    // "serverLink" counts only if there is a slug; everything else falls back to the invite code.
    const Kind next = kind == QLatin1String("serverLink") && hasSlug() ? Kind::ServerLink : Kind::InviteCode;
    if (next == kind_)
        return;
    kind_ = next;
    emitState();
    // Switching back and forth uses the code already made.
    if (kind_ == Kind::InviteCode && !code_)
        startGuarded(mint());
}

QCoro::Task<void> InviteDialogModel::loadPickerData()
{
    const AliveToken alive = this->alive();
    pickerState_ = QStringLiteral("loading");
    friendsUpdated();
    const QString serverId = serverId_;
    // The friends store reloads while the members load; the members only narrow the list, so
    // their failure lists every friend.
    QCoro::Task<void> friendsLoaded = container().read(friendActionsProvider)->loadFriends();
    QSet<QString> memberIds;
    try {
        for (const Member& m : co_await api()->servers()->getMembers(serverId))
            memberIds.insert(m.userId());
    } catch (...) {
    }
    // Both loads have to be over before the list is built: the store supplies the friends, and
    // memberIds removes those who already belong to the server.
    co_await std::move(friendsLoaded);
    if (!alive)
        co_return;
    const FriendState& store = container().read(sharedFriendsProvider);
    const QList<Friendship> accepted = store.accepted();
    friends_.clear();
    for (const Friendship& f : accepted) {
        if (!memberIds.contains(f.friendUser().userId()))
            friends_.append(f);
    }
    // A failed load with nothing loaded before shows no list; an older list is still offered.
    const bool failed = store.errorMessage.has_value() && accepted.isEmpty();
    pickerState_ = failed ? QStringLiteral("failed") : QStringLiteral("loaded");
    friendsUpdated();
}

void InviteDialogModel::toggleFriend(const QString& userId)
{
    // removeOne() both tests and removes: a chosen friend is taken off even at the limit, while a
    // new one is added only below it. All rows are rebuilt afterwards, since reaching or leaving
    // the limit changes what the others allow.
    if (chosen_.removeOne(userId)) {
    } else if (chosen_.size() < kMaxRecipients) {
        chosen_.append(userId);
    } else {
        return;
    }
    friendsUpdated();
    emitState();
}

void InviteDialogModel::copyLink()
{
    const QString link = activeLink();
    if (link.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(link);
    snack(tr("Invite link copied"));
}

void InviteDialogModel::send()
{
    if (!canSend())
        return;
    startGuarded(runSend());
}

QCoro::Task<void> InviteDialogModel::runSend()
{
    const AliveToken alive = this->alive();
    sending_ = true;
    emitState();
    // Link, recipients and handle are copied before the first wait, so edits made during the
    // sending do not change what goes out.
    const QString link = activeLink();
    QStringList recipients = chosen_;
    const QString handle = handleText_.trimmed();
    const std::shared_ptr<ApiClient> client = api();
    bool missed = false;
    // The handle is looked up only if there is room for one more recipient. A lookup that throws
    // counts as not found, and someone already chosen is not added twice.
    if (!handle.isEmpty() && recipients.size() < kMaxRecipients) {
        std::optional<User> found;
        try {
            found = co_await client->friends()->lookupUserByHandle(handle);
        } catch (...) {
        }
        if (!alive)
            co_return;
        if (found) {
            if (!recipients.contains(found->userId()))
                recipients.append(found->userId());
        } else {
            missed = true;
        }
    }
    // Reached only when no friend was chosen and the handle matched nobody. The handle stays in
    // the field for correcting.
    if (recipients.isEmpty()) {
        snack(QStringLiteral("No user found with handle \"%1\"").arg(handle));
        sending_ = false;
        emitState();
        co_return;
    }
    // reached_ remembers who already got this link, so a repeat after a failure does not message
    // them twice. If the third of three recipients fails, the next send skips the first two.
    // Another link empties the set, as nobody has received that one yet.
    if (link != reachedLink_) {
        reached_.clear();
        reachedLink_ = link;
    }
    try {
        for (const QString& userId : recipients.mid(0, kMaxRecipients)) {
            if (reached_.contains(userId))
                continue;
            const DmChannel dm = co_await client->dms()->createDm(userId);
            co_await client->dms()->sendDmMessage(dm.dmChannelId(), link);
            reached_.insert(userId);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!alive)
            co_return;
        // The choice and the handle are kept, so sending again goes on with the same recipients.
        snack(errorTextFor(error, tr("Could not send the invite — please try again")));
        sending_ = false;
        emitState();
        co_return;
    }
    if (!alive)
        co_return;
    snack(missed ? QStringLiteral("Invite sent — but no user found with handle \"%1\"").arg(handle)
                 : tr("Invite sent"));
    // After a complete send the record is emptied, so the same link can be sent to the same people
    // again on purpose.
    reached_.clear();
    chosen_.clear();
    handleText_.clear();
    sending_ = false;
    emit handleTextChanged();
    friendsUpdated();
    emitState();
}

} // namespace ch
