/*
 * Joins one conversation to the chat screen. Listeners on the app container feed two paths: the
 * conversation's state goes through onState into list_, while names, permissions, time zone and
 * language go through refreshContext into the context its rows use. Row actions go the other way,
 * to the conversation's notifier. The base class decides when attachConversation and
 * detachConversation run, and subscriptions_ holds the listeners in between. Getters such as
 * isEmpty and typingText read list_ and context_, so these are updated before the signals go out.
 */
#include "features/chat/ChatScreenModel.h"

#include <algorithm>

#include <QPointer>

#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/locale/LanguageCode.h"
#include "core/locale/LocaleNotifier.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/services/LinkPreviews.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ViewRoutines.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/common/ConversationUnread.h"
#include "features/common/SelfHeldRolesContract.h"
#include "features/common/ServerPermissions.h"
#include "features/common/ServerRosterContract.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace ch {

namespace {
ProviderContainer& container()
{
    return ProviderContainer::app();
}
} // namespace

ChatScreenModel::ChatScreenModel(QObject* parent) : ConversationBoundModel(parent)
{
    dividerTimer_.setSingleShot(true);
    dividerTimer_.setInterval(dividerMs);
    connect(&dividerTimer_, &QTimer::timeout, this, [this] { list_.setDividerShown(false); });
}

ChatScreenModel::~ChatScreenModel()
{
    // Killed first: a translation still waiting for its answer holds a token of this flag and must
    // not reach list_ once the model is going.
    alive_.kill();
    // unmarkOnScreen reads the container, so it runs only while the app has one.
    // detachConversation is not called from here, so the mark is given up separately.
    if (ProviderContainer::hasApp())
        unmarkOnScreen();
    subscriptions_.clear();
}

void ChatScreenModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    refreshContext();
}

// The listeners come first, then the divider and the context, and last the state: onState hands
// the rows to a list that already has its names and permissions. The other way round, the first
// rows would get the context of the conversation before.
void ChatScreenModel::attachConversation(const ConversationRef& key)
{
    ProviderContainer& c = container();
    subscriptions_.push_back(c.listen(conversationProvider(key), [this](const auto*, const auto&) { onState(); }));
    subscriptions_.push_back(c.listen(timezoneProvider, [this](const auto*, const auto&) { refreshContext(); }));
    subscriptions_.push_back(c.listen(currentUserProvider, [this](const auto*, const auto&) { refreshContext(); }));
    subscriptions_.push_back(c.listen(linkPreviewsEnabledProvider, [this](const auto*, const auto&) { emit linkPreviewsChanged(); }));
    if (!isDm()) {
        subscriptions_.push_back(c.listen(myServerPermissionsProvider(serverId()),
                                          [this](const auto*, const auto&) { refreshContext(); }));
        subscriptions_.push_back(c.listen(sharedSelfHeldRolesProvider(serverId()),
                                          [this](const auto*, const auto&) { refreshContext(); }));
        // The members follow the server live: one who joins later is named at once.
        subscriptions_.push_back(c.listen(sharedServerRosterProvider(serverId()),
                                          [this](const auto*, const ServerRoster& next) { takeMembers(next.members); }));
        takeMembers(c.read(sharedServerRosterProvider(serverId())).members);
    }
    // The screen is the one place the conversation's failures are shown.
    noticeConnection_ = connect(notifier(), &ConversationNotifier::noticeShown, this, &ChatScreenModel::showFailure);
    if (shown_)
        c.read(activeConversationProvider.notifier()).set(key);
    const ConversationState& state = c.read(conversationProvider(key));
    // Recorded before onState runs, so that the first state does not count as a change of the
    // first unread message; the divider is set here instead.
    lastFirstUnread_ = state.firstUnreadMessageId;
    list_.setDividerShown(state.firstUnreadMessageId.has_value());
    refreshContext();
    onState();
    emit linkPreviewsChanged();
    emit keyChanged();
}

// Runs while attached() still names the old conversation, which unmarkOnScreen needs to recognise
// its own mark. It also runs before the first attach, when no conversation is named and the mark
// is left alone.
void ChatScreenModel::detachConversation()
{
    disconnect(noticeConnection_);
    subscriptions_.clear();
    dividerTimer_.stop();
    // Names of the old server's members must not carry over: a direct message attached next takes
    // no roster that would replace them.
    memberNames_.clear();
    memberUsers_.clear();
    unmarkOnScreen();
    list_.clearTranslations();
    list_.setState(ConversationState{});
}

void ChatScreenModel::showFailure(const QString& text)
{
    ViewRoutines::instance()->showAppSnackBar(text, SnackBarOptions::error());
}

void ChatScreenModel::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    if (attached()) {
        if (shown)
            markOnScreen();
        else
            unmarkOnScreen();
    }
    emit shownChanged();
}

// Seen again: the conversation is the one on screen, and what arrived while it was out of sight
// has now been read.
void ChatScreenModel::markOnScreen()
{
    ProviderContainer& c = container();
    c.read(activeConversationProvider.notifier()).set(*attached());
    c.read(unreadCountsProvider.notifier()).clearUnread(*attached());
}

// Only while the mark still names this conversation: another screen may have taken it.
void ChatScreenModel::unmarkOnScreen()
{
    if (attached() && container().read(activeConversationProvider) == attached())
        container().read(activeConversationProvider.notifier()).set(std::nullopt);
}

ConversationNotifier* ChatScreenModel::notifier() const
{
    if (!attached())
        return nullptr;
    return &container().read(conversationProvider(*attached()).notifier());
}

// Compares the new state with the one list_ still holds, then hands it over and emits what follows
// from the difference. When first unread m7 gives way to m9, the timer stops, the divider shows
// and the countdown starts anew; with m7 kept and the timer running, an arriving message leaves
// the countdown alone.
void ChatScreenModel::onState()
{
    if (!attached())
        return;
    const ConversationState& state = container().read(conversationProvider(*attached()));
    if (state.firstUnreadMessageId != lastFirstUnread_) {
        // Another first unread message: the divider shows again (or goes) and its timer restarts.
        lastFirstUnread_ = state.firstUnreadMessageId;
        dividerTimer_.stop();
        list_.setDividerShown(state.firstUnreadMessageId.has_value());
    }
    // Read before setState replaces the old state; the outgoing entries below are compared before
    // it for the same reason.
    const bool hadMessages = !list_.state().messages.isEmpty();
    bool newSend = false;
    for (const OutgoingMessage& o : state.outgoing) {
        if (o.status != OutgoingMessage::Status::Sending)
            continue;
        // A sending entry counts as new when the list does not hold its localId yet. One already
        // known, such as a failed entry now sending again, does not pull the list to its end.
        newSend = std::none_of(list_.state().outgoing.cbegin(), list_.state().outgoing.cend(),
                               [&](const OutgoingMessage& known) { return known.localId == o.localId; });
        if (newSend)
            break;
    }
    list_.setState(state);
    // The countdown waits for messages: with the divider set on attach and the list still empty,
    // nothing starts until the first batch arrives. A running timer is then left alone, and once
    // it has fired the divider is hidden and this is skipped.
    if (list_.dividerShown() && !state.messages.isEmpty() && (!hadMessages || !dividerTimer_.isActive())) {
        if (!dividerTimer_.isActive())
            dividerTimer_.start();
        emit dividerPlaced();
    }
    emit stateChanged();
    if (newSend)
        emit ownMessageSent();
}

void ChatScreenModel::setKnownUsers(const QVariantMap& users)
{
    QHash<QString, User> next;
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        if (it.value().canConvert<User>())
            next.insert(it.key(), it.value().value<User>());
    if (next == knownUsers_)
        return;
    knownUsers_ = std::move(next);
    if (attached())
        refreshContext();
}

// Builds the whole context anew, later inserts winning: known users first, then the server's
// members, then the signed-in user. Someone known as Ann whose name in the server is Annie is thus
// shown as Annie. Callers need not say what changed.
void ChatScreenModel::refreshContext()
{
    ProviderContainer& c = container();
    MessageRowContext next;
    const std::optional<User> me = c.read(currentUserProvider);
    next.currentUserId = c.read(currentUserIdProvider);
    for (auto it = knownUsers_.cbegin(); it != knownUsers_.cend(); ++it)
        next.memberNames.insert(it.key(), it->displayName().isEmpty() ? it->globalHandle() : it->displayName());
    next.memberNames.insert(memberNames_);
    next.memberUsers = knownUsers_;
    next.memberUsers.insert(memberUsers_);
    // The user's record and the current id come from two providers; the record is used only when
    // both name the same user.
    if (me && me->userId() == next.currentUserId) {
        next.memberNames.insert(me->userId(), me->displayName());
        next.memberUsers.insert(me->userId(), *me);
    }
    next.isDm = isDm();
    next.serverId = isDm() ? QString() : serverId();
    // Others' messages can be reported in a direct message, and in a channel of a selected server.
    next.canReport = isDm() || !serverId().isEmpty();
    // Messages of a direct message can be forwarded to another one.
    next.canForward = isDm();
    next.csBaseUrl = isDm() ? QString() : c.read(selectedCsUrlProvider).value_or(QString());
    if (!isDm() && !serverId().isEmpty()) {
        next.permissions = c.read(myServerPermissionsProvider(serverId())).valueOr(0);
        next.selfHeldRoleIds = c.read(sharedSelfHeldRolesProvider(serverId()));
    }
    next.timezoneId = c.read(timezoneProvider);
    next.german = language_.startsWith(QLatin1String("de"));
    // Compared before context_ is overwritten, since the old value is needed. The list gets the
    // context either way; only the signal is held back.
    const bool changed = !(next == context_);
    context_ = next;
    list_.setContext(context_);
    if (changed)
        emit contextChanged();
}

void ChatScreenModel::takeMembers(const QList<Member>& members)
{
    memberNames_.clear();
    memberUsers_.clear();
    for (const Member& m : members) {
        const QString name = m.effectiveName();
        memberNames_.insert(m.userId(), name);
        // The User is built by way of its JSON form. The status is a fixed offline and says
        // nothing about the member's presence.
        QJsonObject user{{QStringLiteral("user_id"), m.userId()},
                         {QStringLiteral("global_handle"), m.globalHandle().value_or(QString())},
                         {QStringLiteral("display_name"), name},
                         {QStringLiteral("status"), QStringLiteral("offline")}};
        if (m.avatarUrl()) {
            user.insert(QStringLiteral("avatar_url"), *m.avatarUrl());
            user.insert(QStringLiteral("avatar_thumb_url"), *m.avatarUrl());
        }
        if (const auto hash = m.serverAvatarHash() ? m.serverAvatarHash() : m.avatarHash())
            user.insert(QStringLiteral("avatar_hash"), *hash);
        // A member whose record is rejected still has a name in memberNames_; only the User is
        // missing, and the rest of the roster is taken.
        try {
            memberUsers_.insert(m.userId(), User::fromJson(user));
        } catch (...) {
        }
    }
    refreshContext();
    // typingText takes its names from the context but is announced by stateChanged, so new names
    // need that signal as well.
    emit stateChanged();
}

bool ChatScreenModel::linkPreviewsEnabled() const
{
    return !attached() || container().read(linkPreviewsEnabledProvider);
}

bool ChatScreenModel::isLoading() const
{
    return attached() && list_.state().isLoading;
}

bool ChatScreenModel::isLoadingOlder() const
{
    return list_.state().isLoadingOlder;
}

bool ChatScreenModel::isEmpty() const
{
    return attached() && !list_.state().isLoading && list_.state().messages.isEmpty() && list_.state().outgoing.isEmpty();
}

QString ChatScreenModel::error() const
{
    return list_.state().messages.isEmpty() ? list_.state().error.value_or(QString()) : QString();
}

QString ChatScreenModel::typingText() const
{
    QStringList names;
    for (const QString& id : list_.state().typingUserIds)
        names.append(context_.memberNames.value(id, QStringLiteral("…")));
    return typingLine(names);
}

void ChatScreenModel::reply(const QString& messageId)
{
    // With nothing attached the state is empty and the lookup finds no message, so notifier() is
    // not null when it is used.
    if (const Message* m = list_.state().findMessage(messageId))
        notifier()->startReply(*m);
}

void ChatScreenModel::edit(const QString& messageId)
{
    if (const Message* m = list_.state().findMessage(messageId))
        notifier()->startEdit(*m);
}

void ChatScreenModel::remove(const QString& messageId)
{
    if (ConversationNotifier* n = notifier())
        n->deleteMessage(messageId);
}

void ChatScreenModel::react(const QString& messageId, const QString& emoji, const QString& emojiId)
{
    if (ConversationNotifier* n = notifier())
        n->toggleReaction(messageId, emoji, emojiId.isEmpty() ? std::nullopt : std::optional<QString>(emojiId));
}

void ChatScreenModel::loadOlder()
{
    if (ConversationNotifier* n = notifier())
        n->loadOlderMessages();
}

void ChatScreenModel::retrySend(const QString& localId)
{
    if (ConversationNotifier* n = notifier())
        n->retrySend(localId);
}

void ChatScreenModel::discardSend(const QString& localId)
{
    if (ConversationNotifier* n = notifier())
        n->discardFailedSend(localId);
}

void ChatScreenModel::reachedNewest()
{
    if (list_.dividerShown() && !dividerTimer_.isActive())
        dividerTimer_.start();
}

void ChatScreenModel::setAtNewest(bool atNewest)
{
    if (ConversationNotifier* n = notifier())
        n->setFollowingNewest(atNewest);
}

QString ChatScreenModel::emojiIdOf(const QString& emoji) const
{
    const QRegularExpressionMatch m = kCustomEmojiRe().match(emoji);
    return m.hasMatch() ? m.captured(2) : QString();
}

QString ChatScreenModel::translationTarget(const std::optional<QString>& chosenLocale)
{
    const QString locale = chosenLocale && !chosenLocale->isEmpty() ? *chosenLocale : QLocale::system().name();
    return canonicalLanguageCode(languageCodeOf(locale));
}

void ChatScreenModel::translate(const QString& messageId)
{
    // A held translation is shown again without a request, a running one is left to finish, and a
    // failed or absent one is asked for afresh.
    if (const RowTranslation* held = list_.translation(messageId)) {
        if (held->status == RowTranslation::Status::Held) {
            RowTranslation shown = *held;
            shown.showOriginal = false;
            list_.setTranslation(messageId, shown);
            return;
        }
        if (held->status == RowTranslation::Status::Translating)
            return;
    }
    list_.setTranslation(messageId, RowTranslation{});
    runTranslation(messageId, isDm());
}

void ChatScreenModel::toggleOriginal(const QString& messageId)
{
    if (const RowTranslation* held = list_.translation(messageId); held && held->status == RowTranslation::Status::Held) {
        RowTranslation next = *held;
        next.showOriginal = !next.showOriginal;
        list_.setTranslation(messageId, next);
    }
}

// The parameters are copies because the coroutine goes on after its caller has returned. The
// conversation is remembered before the wait, so the answer can be matched to it afterwards; a
// failed request ends as a state of the row.
QCoro::Task<void> ChatScreenModel::runTranslation(QString messageId, bool dm)
{
    const AliveToken alive = alive_.token();
    const std::optional<ConversationRef> asked = attached();
    const QString target = translationTarget(container().read(localeProvider));
    RowTranslation outcome;
    try {
        const TranslationResult result =
            co_await container().read(apiClientProvider)->translateMessage(dm, messageId, target);
        outcome.status = RowTranslation::Status::Held;
        outcome.text = result.translated;
        outcome.sourceLanguage = result.sourceLang;
    } catch (...) {
        outcome.status = RowTranslation::Status::Failed;
    }
    // The token is tested first, since attached() already reads the model, which may be gone by
    // now.
    if (!alive || attached() != asked)
        co_return;  // the screen shows another conversation now
    list_.setTranslation(messageId, outcome);
}

} // namespace ch
