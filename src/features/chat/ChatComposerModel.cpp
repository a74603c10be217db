/*
 * Joins the message input to the shared state of one conversation. While attached, the model
 * listens to the providers it depends on and answers with bare change signals; the getters then
 * read the container afresh, so little is cached here besides the emoji lists and the edit in
 * progress. User actions go the other way, to the conversation's notifier or to its upload
 * pipeline. Edit mode has two sides, the conversation's editing message and the id the input
 * shows, and followEditing must run after the first changes to bring the second in line. Drafts
 * live in a provider, outside the model, and so outlast it.
 */
#include "features/chat/ChatComposerModel.h"

#include "core/permissions/PermissionChecker.h"
#include "features/chat/RarityReveal.h"

#include <QPointer>

#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "core/api/real/RealServerApi.h"
#include "core/auth/AuthNotifier.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ViewRoutines.h"
#include "features/common/ChannelContract.h"
#include "features/common/AttachmentUploads.h"
#include "features/chat/PendingThumbnails.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/common/DmListContract.h"
#include "features/common/ServerPermissions.h"
#include "features/common/ServerRosterContract.h"
#include "features/chat/ReplyQuote.h"
#include "features/common/MentionCandidates.h"

#include <QQmlEngine>
#include <QTextCursor>
#include <QUrl>

namespace ch {

namespace {

constexpr int kMaxMentionRows = 8;

ProviderContainer& container()
{
    return ProviderContainer::app();
}

// The prefix keeps a direct message and a server channel with the same id apart: id 7 gives "dm:7"
// or "cs:7", so neither overwrites the other's draft.
QString conversationKeyText(const ConversationRef& ref)
{
    return (std::holds_alternative<DmRef>(ref) ? QStringLiteral("dm:") : QStringLiteral("cs:")) + conversationIdOf(ref);
}

// The unsent texts of the signed-in user, by conversation, with their emoji and mention chips.
struct DraftStore {
    QHash<QString, QTextDocumentFragment> drafts;
};

// A new user starts without the drafts of the one before.
const Provider<std::shared_ptr<DraftStore>> composerDraftsProvider{"composerDraftsProvider", [](Ref& ref) {
                                                                         // The id is watched for its change alone; its value
                                                                         // is not used.
                                                                         ref.watch(currentUserIdProvider);
                                                                         // The shared pointer lets saveDraft change the store
                                                                         // in place through a plain read.
                                                                         return std::make_shared<DraftStore>();
                                                                     }};

// Every key is set for every candidate: absent texts become empty strings and a missing colour
// becomes -1, so the view needs no check for undefined values.
QVariantMap candidateMap(const MentionCandidate& c)
{
    QVariantMap m{{QStringLiteral("type"), c.type() == MentionType::role ? QStringLiteral("role") : QStringLiteral("user")},
                  {QStringLiteral("id"), c.id()},
                  {QStringLiteral("label"), c.label()},
                  {QStringLiteral("token"), c.wireToken()},
                  {QStringLiteral("subtitle"), c.subtitle().value_or(QString())},
                  {QStringLiteral("color"), c.color() ? *c.color() : qint64(-1)},
                  {QStringLiteral("serverId"), c.serverId().value_or(QString())},
                  {QStringLiteral("disabled"), c.disabled()},
                  {QStringLiteral("disabledReason"), c.disabledReason().value_or(QString())}};
    return m;
}

// The key names are a contract inside this file too: replyingTo, replyHeaderText, keptAttachments
// and followEditing look values up by them, and a misspelt key yields an empty value instead of an
// error.
QVariantMap messageMap(const Message& m)
{
    QVariantList attachments;
    for (const MessageAttachment& a : m.attachments())
        attachments.append(QVariantMap{{QStringLiteral("id"), a.attachmentId()},
                                       {QStringLiteral("fileName"), a.filename()},
                                       {QStringLiteral("contentType"), a.contentType()}});
    QVariantList mentions;
    // The enum name is passed with its length, so it needs no terminating null.
    for (const MentionEntity& e : m.mentions())
        mentions.append(QVariantMap{{QStringLiteral("type"), QString::fromLatin1(enumName(e.type()).data(),
                                                                                qsizetype(enumName(e.type()).size()))},
                                    {QStringLiteral("id"), e.id()},
                                    {QStringLiteral("name"), e.name()},
                                    {QStringLiteral("color"), e.color().value_or(QString())}});
    return {{QStringLiteral("messageId"), m.messageId()},
            {QStringLiteral("authorId"), m.authorId()},
            {QStringLiteral("authorName"), m.author() ? m.author()->displayName() : QString()},
            {QStringLiteral("content"), m.content()},
            {QStringLiteral("deleted"), m.isDeleted()},
            {QStringLiteral("attachments"), attachments},
            {QStringLiteral("mentions"), mentions}};
}

} // namespace

// The controller is a QObject child of the model and is deleted with it, so the destructor does
// not free it.
ChatComposerModel::ChatComposerModel(QObject* parent)
    : ConversationBoundModel(parent), controller_(new EmojiTextEditingController(this))
{
    connect(controller_, &EmojiTextEditingController::textChanged, this, &ChatComposerModel::inputChanged);
    // Ready uploads count in canSend, which notifies through inputChanged, so a change in the tray
    // has to raise that signal as well.
    connect(this, &ChatComposerModel::pendingChanged, this, &ChatComposerModel::inputChanged);
}

ChatComposerModel::~ChatComposerModel()
{
    // A loadServerEmoji call may still be waiting for its answer; once the flag is killed, it
    // returns on resuming without touching the destroyed model.
    alive_.kill();
    // The vector is the first field declared and would be destroyed last, after the emoji lists
    // that its listeners use. Clearing it here ends the listeners while those fields still exist.
    subscriptions_.clear();
}

// Runs with the new key already attached: uploads() is used below without a null check and
// channelId() and serverId() must name the new conversation. The listeners carry no data, they
// only tell the view to read the getters again.
void ChatComposerModel::attachConversation(const ConversationRef& key)
{
    // Comes before the signals below, which make the view ask for thumbnail addresses.
    PendingThumbnails::installOn(qmlEngine(this));
    ProviderContainer& c = container();
    const auto onConversation = [this](const auto*, const auto&) { emit conversationChanged(); };
    const auto onContext = [this](const auto*, const auto&) { emit contextChanged(); };
    subscriptions_.push_back(c.listen(conversationProvider(key), onConversation));
    subscriptions_.push_back(c.listen(attachmentUploadProvider(UploadTarget{channelId(), isDm()}),
                                      [this](const auto*, const auto&) { emit pendingChanged(); }));
    subscriptions_.push_back(c.listen(currentUserProvider, onContext));
    subscriptions_.push_back(c.listen(usableEmojisProvider, [this](const auto*, const auto&) { refreshEmoji(); }));
    if (isDm()) {
        subscriptions_.push_back(c.listen(sharedDmListProvider, onContext));
    } else {
        subscriptions_.push_back(c.listen(sharedChannelsProvider, onContext));
        subscriptions_.push_back(c.listen(serverProvider, onContext));
        subscriptions_.push_back(c.listen(mentionSelfAllowanceProvider(serverId()), onContext));
        // Mentions offer the server's members and roles as they are now, joiners included.
        subscriptions_.push_back(c.listen(sharedServerRosterProvider(serverId()), onContext));
        // Not awaited: the composer works at once with the usable emoji, and refreshEmoji runs
        // again when the server's own list arrives.
        loadServerEmoji(serverId());
    }
    // Kept apart from the subscriptions because it is a Qt connection. The pipeline belongs to the
    // conversation and not to this model, so detachConversation must cut it by hand, or notices of
    // the old conversation would still be shown.
    noticeConnection_ = connect(&uploads()->core(), &AttachmentUploadPipeline::listNotice, this, [](const QString& text) {
        ViewRoutines::instance()->showAppSnackBar(text, SnackBarOptions::error());
    });
    // The listeners report later changes; this call and the signals below bring the view up to
    // date with what the new conversation holds already.
    refreshEmoji();
    emit conversationChanged();
    emit pendingChanged();
    emit contextChanged();
}

void ChatComposerModel::detachConversation()
{
    disconnect(noticeConnection_);
    subscriptions_.clear();
    // Keeps the old server's emoji out of the next conversation; allEmoji_ is rebuilt by
    // refreshEmoji on the next attach.
    serverEmoji_.clear();
}

// Null while no conversation is attached, which is why the actions below test the result before
// using it.
ConversationNotifier* ChatComposerModel::conversation() const
{
    return attached() ? &container().read(conversationProvider(*attached()).notifier()) : nullptr;
}

AttachmentUploadStateNotifier* ChatComposerModel::uploads() const
{
    return attached() ? &container().read(attachmentUploadProvider(UploadTarget{channelId(), isDm()}).notifier()) : nullptr;
}

// Null for a direct message, while detached and for a channel not in the list. The pointer leads
// into the provider's list, so use it at once and do not keep it across a change of that list.
const Channel* ChatComposerModel::channel() const
{
    if (!attached() || isDm())
        return nullptr;
    for (const Channel& ch : container().read(sharedChannelsProvider).channels)
        if (ch.channelId() == channelId())
            return &ch;
    return nullptr;
}

// The id is taken by value because the coroutine outlives the caller's expression: a reference
// could dangle after the first suspension.
QCoro::Task<void> ChatComposerModel::loadServerEmoji(QString serverId)
{
    const AliveToken alive = alive_.token();
    // Held in the coroutine's frame, so the api object lives until the request has finished.
    const std::unique_ptr<ServerApi> api = container().read(apiClientProvider)->servers();
    QList<CustomEmojiRef> emoji;
    try {
        emoji = co_await api->listEmojis(serverId);
    } catch (...) {
        co_return;  // the composer then offers the usable emoji of other servers only
    }
    // The user may have closed the composer or moved on during the request. The alive test must
    // come first, since the tests after it read the model; a late answer for server A is dropped
    // when the composer now shows server B.
    if (!alive || serverId != this->serverId() || isDm())
        co_return;
    serverEmoji_.clear();
    for (const CustomEmojiRef& e : emoji)
        if (e->isReady())
            serverEmoji_.append(*e);
    refreshEmoji();
}

// Merges by id with the server's own emoji in front: own a, b and usable b, c give a, b, c. While
// the usable list has no value yet, only the server's own are offered. Must run after each change
// of serverEmoji_, as allEmoji_ is a copy.
void ChatComposerModel::refreshEmoji()
{
    QList<CustomEmoji> all = serverEmoji_;
    if (attached()) {
        const auto& usable = container().read(usableEmojisProvider);
        if (const QList<CustomEmojiRef>* list = usable.valueOrNull()) {
            QSet<QString> ids;
            for (const CustomEmoji& e : serverEmoji_)
                ids.insert(e.emojiId());
            for (const CustomEmojiRef& e : *list)
                if (!ids.contains(e->emojiId()))
                    all.append(*e);
        }
    }
    allEmoji_ = std::move(all);
    emit emojiChanged();
}

QVariantMap ChatComposerModel::editingMessage() const
{
    if (!attached())
        return {};
    const auto& m = container().read(conversationProvider(*attached())).editingMessage;
    return m ? messageMap(*m) : QVariantMap();
}

QVariantMap ChatComposerModel::replyingTo() const
{
    if (!attached())
        return {};
    const auto& m = container().read(conversationProvider(*attached())).replyingToMessage;
    if (!m)
        return {};
    QVariantMap out = messageMap(*m);
    QHash<QString, QString> names;
    // A member's name on the server wins over the general display name; with neither, the entry is
    // an empty text.
    if (!isDm())
        for (const Member& member : container().read(sharedServerRosterProvider(serverId())).members)
            names.insert(member.userId(), member.serverDisplayName().value_or(member.displayName().value_or(QString())));
    // Adds the names of a direct message's members. In a server channel authorNames is empty, so
    // the roster names stand.
    for (auto [id, name] : authorNames().asKeyValueRange())
        names.insert(id, name.toString());
    out.insert(QStringLiteral("quoteText"), replyQuoteText(m->content(), m->mentions(), names));
    return out;
}

QString ChatComposerModel::replyHeaderText() const
{
    const QVariantMap r = replyingTo();
    if (r.isEmpty())
        return {};
    // The name is sought in three steps: the direct message's member list, the author name carried
    // by the message, then "Unknown". In a server channel the first step finds nothing, so the
    // message's own name is used.
    QString name = authorNames().value(r.value(QStringLiteral("authorId")).toString()).toString();
    if (name.isEmpty())
        name = r.value(QStringLiteral("authorName")).toString();
    if (name.isEmpty())
        name = tr("Unknown");
    const QString quote = r.value(QStringLiteral("deleted")).toBool() ? tr("Message deleted")
                                                                      : shortenedQuote(r.value(QStringLiteral("quoteText")).toString());
    return name + QStringLiteral("  \u00b7  ") + quote;
}

QVariantList ChatComposerModel::pendingAttachments() const
{
    if (!attached())
        return {};
    QVariantList out;
    const AttachmentUploadPipeline& pipeline = uploads()->core();
    for (const PendingAttachment& p : pipeline.items()) {
        QString thumbnail;
        // A picture gets a thumbnail address only once its status is available; until then, and
        // for items without an image path, the text stays empty.
        if (const std::optional<QString> path = pipeline.imagePath(p.localId()); path && p.status() == PendingStatus::available)
            thumbnail = PendingThumbnails::urlFor(p.localId(), *path);
        out.append(QVariantMap{{QStringLiteral("localId"), p.localId()},
                               {QStringLiteral("fileName"), p.filename()},
                               {QStringLiteral("contentType"), p.contentType()},
                               {QStringLiteral("status"), QString::fromLatin1(enumName(p.status()).data(),
                                                                              qsizetype(enumName(p.status()).size()))},
                               {QStringLiteral("progress"), p.uploadProgress()},
                               {QStringLiteral("error"), p.errorMessage().value_or(QString())},
                               {QStringLiteral("thumbnail"), thumbnail}});
    }
    return out;
}

bool ChatComposerModel::canAttachMore() const
{
    return attached() && uploads()->core().hasRoom();
}

// A channel missing from the list may be written to; one that is listed needs the bits.
bool ChatComposerModel::canWrite() const
{
    // A direct message has no Channel, so it takes the same path as a channel missing from the
    // list.
    const Channel* c = channel();
    return PermissionChecker::allowsUnlessUnknown(c ? std::optional(c->myPermissions()) : std::nullopt,
                                                  PermissionBits::SendMessages);
}

bool ChatComposerModel::canAttach() const
{
    const Channel* c = channel();
    // The right to attach alone is not enough: a channel that grants it but refuses messages gives
    // false.
    return canWrite()
        && PermissionChecker::allowsUnlessUnknown(c ? std::optional(c->myPermissions()) : std::nullopt,
                                                  PermissionBits::SendAttachments);
}

// The first rule that applies decides. A direct message needs no rights; in a channel the right to
// attach comes first, then the channel's own setting, then the server's. A channel set to false
// stays false on a server that allows voice messages, and one without a setting takes the server's
// value. With the server not found the answer is true.
bool ChatComposerModel::voiceMessagesEnabled() const
{
    if (!attached())
        return false;
    if (isDm())
        return true;
    if (!canAttach())
        return false;
    if (const Channel* c = channel(); c && c->allowVoiceMessagesOverride())
        return *c->allowVoiceMessagesOverride();
    if (const Server* s = container().read(serverProvider).find(serverId()))
        return s->allowVoiceMessages();
    return true;
}

// Falls back to 60000 while detached or with nobody signed in, so the caller has a positive limit
// in those cases.
int ChatComposerModel::maxVoiceMs() const
{
    if (!attached())
        return 60000;
    const std::optional<User> me = container().read(currentUserProvider);
    return me ? int(me->maxVoiceMs()) : 60000;
}

QString ChatComposerModel::emojiBaseUrl() const
{
    if (!attached() || isDm())
        return {};
    return container().read(selectedCsUrlProvider).value_or(QString());
}

bool ChatComposerModel::hasMentionSource() const
{
    if (!attached())
        return false;
    if (!isDm())
        return true;
    // Among direct messages only a group offers mentions; one that is not in the list counts as
    // having none.
    const DmChannel* dm = container().read(sharedDmListProvider).find(channelId());
    return dm && dm->isGroup();
}

// Filled for direct messages only, from user id to display name; replyingTo and replyHeaderText
// rely on it being empty in a server channel.
QVariantMap ChatComposerModel::authorNames() const
{
    QVariantMap out;
    if (!attached() || !isDm())
        return out;
    if (const DmChannel* dm = container().read(sharedDmListProvider).find(channelId()))
        for (const DmChannelMember& m : dm->members())
            out.insert(m.userId(), m.displayName());
    return out;
}

QVariantList ChatComposerModel::mentionCandidates(const QString& query) const
{
    if (!hasMentionSource())
        return {};
    const QString me = container().read(currentUserIdProvider).value_or(QString());
    QList<MentionCandidate> found;
    if (isDm()) {
        if (const DmChannel* dm = container().read(sharedDmListProvider).find(channelId()))
            found = dmMentionCandidates(dm->members(), me, query);
    } else {
        const auto& allowance = container().read(mentionSelfAllowanceProvider(serverId()));
        // Stays unset until the allowance has a value, which tells serverMentionCandidates apart
        // "not known yet" from an empty list of permitted roles.
        std::optional<QStringList> allowed;
        if (const MentionSelfAllowance* a = allowance.valueOrNull())
            allowed = a->mentionableRoleIds();
        const ServerRoster& server = container().read(sharedServerRosterProvider(serverId()));
        found = serverMentionCandidates(serverId(), server.roles, server.members, me, allowed, false, query);
    }
    QVariantList out;
    for (const MentionCandidate& c : found) {
        // Counts the rows put out, not the candidates looked at, so a skipped role takes no place:
        // the eighth row is added at size 7 and the next round stops at size 8.
        if (out.size() >= kMaxMentionRows)
            break;
        if (c.type() == MentionType::role && !includeRoleMentions())
            continue;
        out.append(candidateMap(c));
    }
    return out;
}

// Reads the conversation's side of the edit, while isEditing tells what the input shows; the two
// differ until followEditing has run. The pointer leads into the conversation's state and must not
// be kept across a change of it.
const Message* ChatComposerModel::editedMessage() const
{
    if (!attached())
        return nullptr;
    const std::optional<Message>& m = container().read(conversationProvider(*attached())).editingMessage;
    return m ? &*m : nullptr;
}

bool ChatComposerModel::hasText() const
{
    return !controller_->document()->toPlainText().trimmed().isEmpty();
}

bool ChatComposerModel::canSend() const
{
    // Uploads that are still running give no id here, so they alone do not enable sending.
    if (hasText() || !attachmentIdsForSend().isEmpty())
        return true;
    return isEditing() && (!keptAttachments().isEmpty() || !removedAttachmentIds_.isEmpty());
}

void ChatComposerModel::setGamble(bool on)
{
    if (gamble_ == on)
        return;
    gamble_ = on;
    emit inputChanged();
}

QVariantList ChatComposerModel::keptAttachments() const
{
    const Message* m = editedMessage();
    // Both sides are needed: without a message there is nothing to list, and before followEditing
    // has run the input does not show that message yet.
    if (!isEditing() || !m)
        return {};
    QVariantList out;
    for (const QVariant& a : messageMap(*m).value(QStringLiteral("attachments")).toList())
        if (!removedAttachmentIds_.contains(a.toMap().value(QStringLiteral("id")).toString()))
            out.append(a);
    return out;
}

// Only notes the id; the message keeps its attachment until submit hands the list to editMessage.
// A repeated id is ignored, and cancelling the edit drops the notes through followEditing.
void ChatComposerModel::removeExistingAttachment(const QString& attachmentId)
{
    if (!isEditing() || removedAttachmentIds_.contains(attachmentId))
        return;
    removedAttachmentIds_.append(attachmentId);
    emit inputChanged();
}

bool ChatComposerModel::submit()
{
    ConversationNotifier* n = conversation();
    if (!n)
        return false;
    // Taken in wire form, in which emoji and mention chips become text, and trimmed, so white
    // space alone counts as empty.
    const QString text = controller_->toSendText().trimmed();
    // Fetched once, so that the ids sent and the ids later removed from the tray are the same set.
    const QStringList ids = attachmentIdsForSend();
    if (isEditing()) {
        // The input still shows an edit that the conversation has left: nothing to save.
        if (!editedMessage() || (text.isEmpty() && ids.isEmpty() && removedAttachmentIds_.isEmpty()))
            return false;
        n->editMessage(editingId_, text, removedAttachmentIds_);
    } else {
        if (text.isEmpty() && ids.isEmpty())
            return false;
        n->sendMessage(text, ids, rollsCallback(), gamble_);
        // Only what went with the message leaves the tray; uploads still running stay for the next.
        if (!ids.isEmpty())
            uploads()->core().removeSent(ids);
    }
    // The edit id is left alone here: it changes when followEditing sees that the conversation has
    // left the edit, and that call also brings the unsent text back into the cleared input.
    removedAttachmentIds_.clear();
    gamble_ = false;
    controller_->clear();
    emit inputChanged();
    return true;
}

// Safe to repeat: with the same id nothing is touched, so the user's changes to the edited text
// survive other conversation updates. From no edit to m1 the draft is set aside, from m1 to m2
// only the text is replaced, and from m2 to none the draft returns.
bool ChatComposerModel::followEditing()
{
    const Message* editing = editedMessage();
    const QString id = editing ? editing->messageId() : QString();
    if (id == editingId_)
        return false;
    // Must be read before the next line, because isEditing looks at editingId_.
    const bool wasEditing = isEditing();
    editingId_ = id;
    removedAttachmentIds_.clear();
    if (editing) {
        // Stashing on a move from one message to another would put the first message's text in
        // place of the user's draft.
        if (!wasEditing)
            controller_->stash();
        // The mentions go in ahead of the text, so the controller already knows them when it reads
        // the wire text.
        controller_->registerMessageMentions(messageMap(*editing).value(QStringLiteral("mentions")).toList());
        controller_->setWireText(editing->content());
    } else {
        controller_->unstash();
    }
    emit inputChanged();
    return true;
}

std::function<void(const QList<EmojiRoll>&)> ChatComposerModel::rollsCallback()
{
    // The rolls arrive after the server answered; the screen may be gone by then.
    return [self = QPointer<ChatComposerModel>(this)](const QList<EmojiRoll>& rolls) {
        // An empty list raises no signal, so a send without notable rolls stays silent.
        if (self && !rolls.isEmpty())
            emit self->raritiesRolled(RarityReveal::toVariant(rolls));
    };
}

// Changes the conversation only; the input keeps the edited text until followEditing runs.
void ChatComposerModel::cancelEdit()
{
    if (ConversationNotifier* n = conversation())
        n->cancelEdit();
}

void ChatComposerModel::cancelReply()
{
    if (ConversationNotifier* n = conversation())
        n->cancelReply();
}

bool ChatComposerModel::editLastOwn()
{
    ConversationNotifier* n = conversation();
    if (!n)
        return false;
    const std::optional<QString> me = container().read(currentUserIdProvider);
    const ConversationState& state = container().read(conversationProvider(*attached()));
    // The list holds the oldest message first.
    for (auto it = state.messages.crbegin(); it != state.messages.crend(); ++it)
        if (const Message& m = *it; me && m.authorId() == *me && !m.isDeleted() && m.type() == QLatin1String("user")) {
            n->startEdit(m);
            // Leaves the loop at once, since starting the edit may change the state being walked.
            return true;
        }
    return false;
}

void ChatComposerModel::textEdited()
{
    // Emptying the input, or leaving only white space in it, sends no typing notice.
    if (isEditing() || !hasText())
        return;
    if (ConversationNotifier* n = conversation())
        n->setTyping();
}

void ChatComposerModel::addFiles(const QVariantList& files)
{
    if (!uploads())
        return;
    QStringList paths;
    for (const QVariant& f : files) {
        const QUrl url = f.toUrl();
        paths.append(url.isLocalFile() ? url.toLocalFile() : f.toString());
    }
    if (!paths.isEmpty())
        uploads()->core().addFiles(paths);
}

void ChatComposerModel::removePending(const QString& localId)
{
    if (AttachmentUploadStateNotifier* u = uploads())
        u->core().removeItem(localId);
}

void ChatComposerModel::clearPending()
{
    if (AttachmentUploadStateNotifier* u = uploads())
        u->core().clearAll();
}

// Gives an empty list while detached, so canSend and submit can call it without a check of their
// own.
QStringList ChatComposerModel::attachmentIdsForSend() const
{
    AttachmentUploadStateNotifier* u = uploads();
    return u ? u->core().attachmentIdsForSend() : QStringList();
}

void ChatComposerModel::saveDraft()
{
    const std::optional<ConversationRef> ref = key();
    // The container is read further down, so its existence is tested first; without it the draft
    // is not kept.
    if (!ref || !ProviderContainer::hasApp())
        return;
    // During an edit the document holds the message, so the draft is the stashed text, if there is
    // one.
    std::optional<QTextDocumentFragment> draft = controller_->stashed();
    if (!isEditing())
        draft = controller_->document()->isEmpty() ? std::nullopt
                                                   : std::optional(QTextDocumentFragment(controller_->document()));
    auto& drafts = container().read(composerDraftsProvider)->drafts;
    if (draft)
        drafts.insert(conversationKeyText(*ref), *draft);
    else
        drafts.remove(conversationKeyText(*ref));
}

// Replaces whatever the input holds and leaves the draft in the store, where the next saveDraft
// renews or removes it. When nothing is found the input is not touched.
bool ChatComposerModel::restoreDraft()
{
    const std::optional<ConversationRef> ref = key();
    if (!ref || !ProviderContainer::hasApp())
        return false;
    const auto& drafts = container().read(composerDraftsProvider)->drafts;
    const auto found = drafts.constFind(conversationKeyText(*ref));
    if (found == drafts.cend())
        return false;
    QTextCursor cursor(controller_->document());
    cursor.select(QTextCursor::Document);
    // Inserting over the selection of the whole document replaces it, and the fragment brings its
    // formatting along, which plain text would lose.
    cursor.insertFragment(*found);
    return true;
}

} // namespace ch
