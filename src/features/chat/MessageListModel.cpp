/*
 * Presents a conversation to QML as one list with the newest entry at row 0: outgoing messages
 * first, then the rows built from the loaded messages. setState() takes a new state and picks the
 * cheapest way to follow it: appendRows() for plain arrivals, rebuild() when messages or marks
 * changed, changedMessages() when only reactions did. A row holds little more than its kind, key
 * and position in state_.messages; rowValues() computes what it shows from state_, context_,
 * translations_ and readMark_ on each request. A change to one of these therefore reaches the
 * screen only through a dataChanged for the row.
 */
#include "features/chat/MessageListModel.h"

#include "core/locale/AppDateFormatter.h"
#include "core/utils/LanguageChange.h"
#include "features/chat/ReplyQuote.h"
#include "shared/widgets/message_text/EmojiTokens.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace ch {

namespace {

// Flattens an attachment for QML. A missing duration becomes 0 and missing peaks an empty list, so
// delegates can read both keys without testing for undefined, but cannot tell "absent" from
// "zero".
QVariantMap attachmentMap(const MessageAttachment& a)
{
    QVariantList peaks;
    if (a.waveformPeaks())
        for (qint64 p : *a.waveformPeaks())
            peaks.append(p);
    return {{QStringLiteral("attachmentId"), a.attachmentId()},
            {QStringLiteral("filename"), a.filename()},
            {QStringLiteral("contentType"), a.contentType()},
            {QStringLiteral("sizeBytes"), a.sizeBytes()},
            {QStringLiteral("status"), a.status()},
            {QStringLiteral("kind"), a.kind()},
            {QStringLiteral("durationMs"), a.durationMs().value_or(0)},
            {QStringLiteral("waveformPeaks"), peaks}};
}

// Optional fields turn into empty strings, so a delegate tests for emptiness rather than for null.
QVariantMap embedMap(const MessageEmbed& e)
{
    return {{QStringLiteral("embedId"), e.embedId()},
            {QStringLiteral("url"), e.url()},
            {QStringLiteral("title"), e.title().value_or(QString())},
            {QStringLiteral("description"), e.description().value_or(QString())},
            {QStringLiteral("imageKey"), e.imageKey().value_or(QString())},
            {QStringLiteral("siteName"), e.siteName().value_or(QString())},
            {QStringLiteral("status"), e.status()}};
}

// Has the four keys (type, id, name, color) that
// EmojiTextEditingController::registerMessageMentions() takes when a message is edited; renaming
// one here breaks that hand-over. No colour is sent as an empty string.
QVariantMap mentionMap(const MentionEntity& m)
{
    return {{QStringLiteral("type"), enumNameString(m.type())},
            {QStringLiteral("id"), m.id()},
            {QStringLiteral("name"), m.name()},
            {QStringLiteral("color"), m.color().value_or(QString())}};
}

// Looks the text up at the moment of the call, under the context "MessageItem". The callers wrap
// their literals in QT_TRANSLATE_NOOP with the same context, as the translation tools cannot
// collect a string passed in as a variable.
QString rowText(const char* source)
{
    return QCoreApplication::translate("MessageItem", source);
}

// The user is addressed by name, by a role they hold or by a broadcast mention.
bool mentionsMe(const Message& m, const MessageRowContext& c)
{
    // One's own messages never count, even with a broadcast in them, nor do deleted ones or any
    // message while no user is known. The dereferences of currentUserId below rely on this check.
    if (!c.currentUserId || m.isDeleted() || m.authorId() == *c.currentUserId)
        return false;
    for (const MentionEntity& e : m.mentions()) {
        if (e.type() == MentionType::everyone || e.type() == MentionType::online)
            return true;
        if (e.type() == MentionType::user && e.id() == *c.currentUserId)
            return true;
        if (e.type() == MentionType::role && c.selfHeldRoleIds.contains(e.id()))
            return true;
    }
    return false;
}

// Brings both spellings of a custom emoji to one name, so that they can be compared: a token gives
// its first capture, ":wave:" gives "wave". A Unicode emoji has no colons and comes back as it is.
// The caller passes an empty match when the key is not a token as a whole.
QString nameKeyOf(const QString& key, const QRegularExpressionMatch& match)
{
    if (match.hasMatch())
        return match.captured(1);
    QString k = key;
    return k.remove(QLatin1Char(':'));
}

} // namespace

MessageListModel::MessageListModel(QObject* parent) : QAbstractListModel(parent)
{
    // Row texts made here ("Message deleted", call lines, "edited") are read again in the new language.
    onLanguageChange(this, [this] {
        // With no rows, index(rowCount() - 1) would ask for row -1, so an empty model stays
        // silent.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1), {RowRole});
    });
}

// A list has no children, so a valid parent gets 0; otherwise the count covers both the outgoing
// and the message rows.
int MessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(outgoing_.size() + rows_.size());
}

// These names are what QML delegates bind to. "endsGroup" stands apart from the "row" map so that
// a change of grouping can be announced without having the whole map computed again.
QHash<int, QByteArray> MessageListModel::roleNames() const
{
    return {{KindRole, "kind"}, {KeyRole, "key"}, {RowRole, "row"}, {EndsGroupRole, "endsGroup"}};
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (index.row() < outgoing_.size()) {
        // outgoing_ is kept oldest first while row 0 is the newest, hence the reversal: with three
        // entries, row 0 reads outgoing_[2] and row 2 reads outgoing_[0].
        const OutgoingMessage& o = outgoing_[outgoing_.size() - 1 - index.row()];
        switch (role) {
        case KindRole:
            return QStringLiteral("outgoing");
        case KeyRole:
            return QStringLiteral("out:") + o.localId;
        case RowRole:
            return outgoingValues(o);
        case EndsGroupRole:
            return true;
        default:
            return {};
        }
    }
    // Message rows start after the outgoing ones and are already newest first, so taking off the
    // offset is enough: with two outgoing entries, view row 5 is rows_[3].
    const MessageRow& row = rows_[index.row() - outgoing_.size()];
    switch (role) {
    case KindRole:
        return row.kind == MessageRow::Kind::Message ? QStringLiteral("message")
            : row.kind == MessageRow::Kind::NewDivider ? QStringLiteral("new")
                                                        : QStringLiteral("date");
    case KeyRole:
        return row.key;
    case RowRole:
        return rowValues(row);
    case EndsGroupRole:
        return row.endsGroup;
    default:
        return {};
    }
}

// Gives the view row, outgoing rows included, or -1 when the message is not loaded. The number
// holds only until the next change to the model, since one more outgoing message shifts it by one.
int MessageListModel::rowOf(const QString& messageId) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].kind == MessageRow::Kind::Message && rows_[i].key == messageId)
            return i + int(outgoing_.size());
    return -1;
}

// Returns a view row like rowOf(), or -1 while the list has no divider.
int MessageListModel::dividerRow() const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].kind == MessageRow::Kind::NewDivider)
            return i + int(outgoing_.size());
    return -1;
}

void MessageListModel::setState(const ConversationState& state)
{
    // The previous state is copied before it is overwritten because each branch below compares
    // against it. The outgoing rows are settled next, since the view rows of all messages are
    // offset by outgoing_.size().
    const ConversationState old = state_;
    state_ = state;
    applyOutgoing(state.outgoing);
    if (onlyAppended(old)) {
        appendRows(old.messages.size());
        return;
    }
    // Reached when more than an append happened. changedIds() runs before rebuild() is entered, so
    // it still sees the read mark of the previous state.
    if (old.messages != state.messages || old.firstUnreadMessageId != state.firstUnreadMessageId
        || old.partnerLastReadMessageId != state.partnerLastReadMessageId) {
        rebuild(changedIds(old));
        return;
    }
    // From here on messages and marks are the same and only reactions can differ. Each map is
    // walked from both sides: the new one finds added and altered entries, the old one those that
    // disappeared altogether.
    QSet<QString> changed;
    for (auto it = state.reactions.cbegin(); it != state.reactions.cend(); ++it)
        if (old.reactions.value(it.key()) != it.value())
            changed.insert(it.key());
    for (auto it = old.reactions.cbegin(); it != old.reactions.cend(); ++it)
        if (!state.reactions.contains(it.key()))
            changed.insert(it.key());
    for (auto it = state.myReactions.cbegin(); it != state.myReactions.cend(); ++it)
        if (old.myReactions.value(it.key()) != it.value())
            changed.insert(it.key());
    for (auto it = old.myReactions.cbegin(); it != old.myReactions.cend(); ++it)
        if (!state.myReactions.contains(it.key()))
            changed.insert(it.key());
    changedMessages(changed);
}

// Names, permissions and language only alter what a row shows, so asking for the values again will
// do. The time zone also decides where one day ends and the next begins, which can add, move or
// drop date separators, so the rows themselves are laid out anew.
void MessageListModel::setContext(const MessageRowContext& context)
{
    if (context == context_)
        return;
    const bool zone = context.timezoneId != context_.timezoneId;
    context_ = context;
    if (zone)
        rebuild(std::nullopt);
    else if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {RowRole});
}

void MessageListModel::setDividerShown(bool shown)
{
    if (shown == dividerShown_)
        return;
    dividerShown_ = shown;
    // An empty Changes says that no message differs, so only the divider's row and rows whose
    // grouping flags shift are announced. Passing std::nullopt instead would refresh every row.
    rebuild(Changes{});
}

// Translations are kept by message id, not by row, so they stay with their message when rows move.
// No value removes the entry. For an id without a row the change is stored and nothing is
// announced.
void MessageListModel::setTranslation(const QString& messageId, std::optional<RowTranslation> translation)
{
    if (translation)
        translations_.insert(messageId, *translation);
    else
        translations_.remove(messageId);
    changedMessages({messageId});
}

// The pointer leads into translations_ and holds only until that hash is changed; use it at once
// and do not keep it. Null means there is no translation.
const RowTranslation* MessageListModel::translation(const QString& messageId) const
{
    const auto it = translations_.constFind(messageId);
    return it == translations_.constEnd() ? nullptr : &*it;
}

void MessageListModel::changedMessages(const QSet<QString>& ids)
{
    if (ids.isEmpty())
        return;
    // Walks the rows once and looks each key up in the set, so the cost does not grow with the
    // number of ids. Ids without a loaded row are passed over.
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].kind == MessageRow::Kind::Message && ids.contains(rows_[i].key))
            emit dataChanged(rowIndex(i), rowIndex(i), {RowRole});
}

// The outgoing rows follow the conversation's list: entries that left it go, new ones come in
// below the others, and a changed status is shown in place. The engine only appends entries and
// removes them, so the rows keep their order; should that ever differ, they are laid anew.
void MessageListModel::applyOutgoing(const QList<OutgoingMessage>& next)
{
    if (next == outgoing_)
        return;
    // Entries are matched by localId and not by equality, since a message whose status changed is
    // still the same row.
    const auto has = [](const QList<OutgoingMessage>& list, const QString& localId) {
        return std::any_of(list.cbegin(), list.cend(), [&](const OutgoingMessage& o) { return o.localId == localId; });
    };
    // Going from the back keeps the indices still to be visited valid after removeAt().
    for (qsizetype i = outgoing_.size() - 1; i >= 0; --i) {
        if (has(next, outgoing_[i].localId))
            continue;
        // Computed from the current size, which shrinks with each removal: of three entries, index
        // 0 is view row 2, but once one newer entry is gone it is view row 1.
        const int row = int(outgoing_.size() - 1 - i);
        beginRemoveRows({}, row, row);
        outgoing_.removeAt(i);
        endRemoveRows();
    }
    // After the removals each entry of outgoing_ is also in `next`. Its ids in the order of `next`
    // must therefore repeat outgoing_ exactly; [A, B] against [B, A, C] gives [B, A], which is out
    // of order. A differing count, as from a repeated id, also leads to laying the rows anew.
    QStringList kept;
    for (const OutgoingMessage& o : next)
        if (has(outgoing_, o.localId))
            kept.append(o.localId);
    bool ordered = kept.size() == outgoing_.size();
    for (qsizetype i = 0; ordered && i < kept.size(); ++i)
        ordered = kept[i] == outgoing_[i].localId;
    if (!ordered && !outgoing_.isEmpty()) {
        beginRemoveRows({}, 0, int(outgoing_.size()) - 1);
        outgoing_.clear();
        endRemoveRows();
    }
    // Both lists agree before position i at each step, so an entry either matches at i and is
    // updated in place, or is new and goes in exactly there. At the end outgoing_ equals `next`.
    for (qsizetype i = 0; i < next.size(); ++i) {
        if (i < outgoing_.size() && outgoing_[i].localId == next[i].localId) {
            if (!(outgoing_[i] == next[i])) {
                outgoing_[i] = next[i];
                const int row = int(outgoing_.size() - 1 - i);
                emit dataChanged(index(row), index(row), {RowRole});
            }
            continue;
        }
        // The size is still the one before the insertion. Adding C to [A, B] at i = 2 gives row 0,
        // the newest place; a new entry at i = 0 would get row 2, behind both.
        const int row = int(outgoing_.size() - i);
        beginInsertRows({}, row, row);
        outgoing_.insert(i, next[i]);
        endInsertRows();
    }
}

// Messages came at the newest end and nothing else the rows show changed: the common arrival,
// which then costs the new rows alone instead of building and comparing every row. Comparing the
// kept messages is cheap, as they share their data with the previous state's.
bool MessageListModel::onlyAppended(const ConversationState& old) const
{
    // An empty previous list does not count as an append: the first filling has to go through
    // rebuild(), which sets dayZone_ and readMark_, and appendRows() needs a previous newest row
    // to look at. The size check also keeps std::equal from running past the end of the new list.
    const qsizetype kept = old.messages.size();
    return kept > 0 && state_.messages.size() > kept && old.firstUnreadMessageId == state_.firstUnreadMessageId
        && old.partnerLastReadMessageId == state_.partnerLastReadMessageId && old.partnerReadAt == state_.partnerReadAt
        && old.reactions == state_.reactions && old.myReactions == state_.myReactions
        && std::equal(old.messages.cbegin(), old.messages.cend(), state_.messages.cbegin());
}

// The rows of messages[from...] go in at the newest end (row 0). Of the rows before, only those
// that show something else are asked for anew: the previous newest message when it no longer
// ends its group, a message quoting one that just came, and in direct messages the rows the
// read mark left and reached.
void MessageListModel::appendRows(qsizetype from)
{
    // Uses the zone that the last rebuild() stored, so new rows are split into days just like
    // those already there. The rows before stay valid as they are, because appending does not move
    // the positions they hold in state_.messages.
    const QList<MessageRow> added =
        buildMessageRows(state_.messages, state_.firstUnreadMessageId, dividerShown_, dayZone_, from);
    const int count = int(added.size());
    const int below = int(outgoing_.size());
    // With one outgoing message and two added rows, view rows 1 to 2 are announced. The range must
    // match the insertion into rows_ exactly, and rows_ may change only between the begin and end
    // calls.
    beginInsertRows({}, below, below + count - 1);
    rows_.insert(0, count, MessageRow{});
    std::copy(added.cbegin(), added.cend(), rows_.begin());
    endInsertRows();

    // The previous newest row comes right after the new ones: the newest message's row always
    // comes first, its date separator and the divider after it.
    MessageRow& previous = rows_[count];
    // Searched from the back, as the added rows are newest first and may close with a date
    // separator or the divider. There is always a message among them, because onlyAppended()
    // required more messages than before; the dereference below depends on that.
    const auto oldest = std::find_if(added.crbegin(), added.crend(),
                                     [](const MessageRow& r) { return r.kind == MessageRow::Kind::Message; });
    // If the oldest of the new messages continues the group, the message before it is no longer
    // the group's last one; otherwise it still is.
    const bool ends = !oldest->continuesGroup;
    if (previous.endsGroup != ends) {
        previous.endsGroup = ends;
        emit dataChanged(rowIndex(count), rowIndex(count), {EndsGroupRole});
    }

    // Read through a const list: the state shares it with the conversation's, and a write
    // access would copy every message.
    const QList<Message>& messages = state_.messages;
    QSet<QString> arrived;
    for (qsizetype i = from; i < messages.size(); ++i)
        arrived.insert(messages[i].messageId());
    // An older message can quote one that only now got loaded. Its quote was built from the
    // snapshot or left out, and from now on rowValues() finds the message itself.
    QSet<QString> asked;
    for (qsizetype i = 0; i < from; ++i)
        if (const auto& target = messages[i].replyToId(); target && arrived.contains(*target))
            asked.insert(messages[i].messageId());
    if (context_.isDm) {
        // A new message can move the mark without a change of partnerLastReadMessageId, so it is
        // worked out again after each append.
        const std::optional<QString> mark = readMarkMessageId(state_.messages, state_.partnerLastReadMessageId, context_.currentUserId);
        if (mark != readMark_) {
            // Both the row that loses the mark and the one that gets it need a refresh. Ids that
            // just arrived are left out, as their rows were announced by the insertion.
            for (const auto& id : {readMark_, mark})
                if (id && !arrived.contains(*id))
                    asked.insert(*id);
            readMark_ = mark;
        }
    }
    changedMessages(asked);
}

// What differs from the previous state: the messages changed, added or removed (which rows
// quoting them show too), and besides them the messages whose reactions or read time changed.
MessageListModel::Changes MessageListModel::changedIds(const ConversationState& old) const
{
    // Holds pointers into old.messages, so `old` must outlive this map and stay unmodified while
    // it is used.
    QHash<QString, const Message*> before;
    before.reserve(old.messages.size());
    for (const Message& m : old.messages)
        before.insert(m.messageId(), &m);
    Changes changes;
    for (const Message& m : state_.messages) {
        // take() also removes the entry, so what is left in `before` after the loop are the
        // messages that disappeared. A null pointer means the message is new.
        const Message* was = before.take(m.messageId());
        if (!was || !(*was == m))
            changes.messages.insert(m.messageId());
        else if (old.reactions.value(m.messageId()) != state_.reactions.value(m.messageId())
                 || old.myReactions.value(m.messageId()) != state_.myReactions.value(m.messageId()))
            changes.rowsOnly.insert(m.messageId());
    }
    // Removed messages have no row any more, but they are reported too: a row quoting one has to
    // fall back to the snapshot.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        changes.messages.insert(it.key());
    // readMark_ is still the mark laid out last, as rebuild() replaces it only later. If the mark
    // moves as well, rebuild() finds both rows concerned by itself.
    if (old.partnerReadAt != state_.partnerReadAt && readMark_)
        changes.rowsOnly.insert(*readMark_);
    return changes;
}

// `changed`: what the rows show anew (see changedIds); every row when none is given.
void MessageListModel::rebuild(const std::optional<Changes>& changed)
{
    // Saved before it is replaced below, so that the rows the mark left and reached can be told
    // apart from the rest.
    const std::optional<QString> oldReadMark = readMark_;
    dayZone_ = messageDayZone(context_.timezoneId);
    const QList<MessageRow> next =
        buildMessageRows(state_.messages, state_.firstUnreadMessageId, dividerShown_, dayZone_);
    // Only direct messages have a read mark; in other conversations it stays empty and no row
    // shows one.
    readMark_ = context_.isDm ? readMarkMessageId(state_.messages, state_.partnerLastReadMessageId, context_.currentUserId)
                              : std::nullopt;
    const int oldCount = int(rows_.size());
    const int newCount = int(next.size());
    // The rows between a common newest and a common oldest run are replaced; when the window
    // moved on (rows came at the newest end and the oldest left), the run in the middle stays.
    int removeAt = 0, removeCount = 0, insertAt = 0, insertCount = 0;
    // Recognises a window that moved on. Old keys [C, B, A] and new keys [E, D, C, B] give from =
    // 2 and run = 2: A is removed at 2, then E and D are inserted at 0, and the rows of C and B
    // survive with their delegates. Comparing only the two ends would find nothing in common here
    // and replace all rows.
    const auto slid = [&] {
        if (oldCount == 0)
            return false;
        int from = 0;
        while (from < newCount && next[from].key != rows_[0].key)
            ++from;
        int run = 0;
        while (from + run < newCount && run < oldCount && next[from + run].key == rows_[run].key)
            ++run;
        // Declines when the old newest row is gone, when the shared run does not reach the new
        // list's oldest end, or when no old row dropped out. The comparison from both ends below
        // handles these cases.
        if (from == newCount || from + run != newCount || run == oldCount)
            return false;
        removeAt = run;
        removeCount = oldCount - run;
        insertCount = from;
        return true;
    };
    if (!slid()) {
        // Old keys [C, B, A] and new keys [C, X, A] give a prefix and a suffix of 1, so only the
        // middle row is exchanged.
        int prefix = 0;
        while (prefix < oldCount && prefix < newCount && rows_[prefix].key == next[prefix].key)
            ++prefix;
        // The suffix stops where the prefix ended. Without that limit two equal lists of three
        // rows would count each row twice, and removeCount would become -3.
        int suffix = 0;
        while (suffix < oldCount - prefix && suffix < newCount - prefix
               && rows_[oldCount - 1 - suffix].key == next[newCount - 1 - suffix].key)
            ++suffix;
        removeAt = insertAt = prefix;
        removeCount = oldCount - prefix - suffix;
        insertCount = newCount - prefix - suffix;
    }
    // Removal comes first, and insertAt is meant for the list after it. Both ways of comparing
    // leave rows_ with exactly newCount entries, which the loop at the end relies on when it
    // indexes rows_ and `next` side by side.
    const int below = int(outgoing_.size());
    if (removeCount > 0) {
        beginRemoveRows({}, below + removeAt, below + removeAt + removeCount - 1);
        rows_.remove(removeAt, removeCount);
        endRemoveRows();
    }
    if (insertCount > 0) {
        beginInsertRows({}, below + insertAt, below + insertAt + insertCount - 1);
        // Inserts empty rows in one step and fills them before endInsertRows(), since a view may
        // ask for their data as soon as that call announces them.
        rows_.insert(insertAt, insertCount, MessageRow{});
        for (int i = insertAt; i < insertAt + insertCount; ++i)
            rows_[i] = next[i];
        endInsertRows();
    }
    // Rows kept on both sides take their new flags and messages; only those that show something
    // else are asked for anew (each asks its delegate to rebind every value of the row).
    const auto shows = [&](const MessageRow& row) {
        // No list of changes means that something affecting all rows changed, such as the time
        // zone.
        if (!changed)
            return true;
        // A date row's text follows from its key (the day) and the zone.
        if (row.kind != MessageRow::Kind::Message)
            return false;
        // row.index counts in the new state's messages, so this may be asked only of a row already
        // taken from `next`. std::as_const keeps the access from detaching the shared list.
        const Message& m = std::as_const(state_.messages)[row.index];
        // A row is refreshed if its message changed, its reactions or read time did, the message
        // it quotes did, or the read mark left or reached it. The last test is an exclusive or: a
        // row that keeps the mark is not refreshed for it.
        return changed->messages.contains(row.key) || changed->rowsOnly.contains(row.key)
            || (m.replyToId() && changed->messages.contains(*m.replyToId()))
            || ((oldReadMark == row.key) != (readMark_ == row.key));
    };
    for (int i = 0; i < newCount; ++i) {
        // Compared before rows_[i] is overwritten. Rows inserted above already equal `next`, so
        // they raise no flag and are not announced a second time.
        const bool flags = rows_[i].kind != next[i].kind || rows_[i].key != next[i].key
            || rows_[i].continuesGroup != next[i].continuesGroup || rows_[i].endsGroup != next[i].endsGroup;
        const bool kept = i < insertAt || i >= insertAt + insertCount;
        const bool endsOnly = flags && rows_[i].kind == next[i].kind && rows_[i].key == next[i].key
            && rows_[i].continuesGroup == next[i].continuesGroup;
        // Done even when nothing visible changed, because the row's position in state_.messages
        // may have: two messages gone from the oldest end lower every remaining index by 2, and a
        // row with the old index would show another message.
        rows_[i] = next[i];
        if (kept && shows(rows_[i]))
            emit dataChanged(rowIndex(i), rowIndex(i), {RowRole, KindRole, EndsGroupRole});
        else if (endsOnly)
            emit dataChanged(rowIndex(i), rowIndex(i), {EndsGroupRole});
        else if (flags)
            emit dataChanged(rowIndex(i), rowIndex(i), {RowRole, KindRole, EndsGroupRole});
    }
}

// An outgoing message shows as the user's own, without a time or actions of its own: it has no
// id on the server yet. "outgoing" tells the row whether it is still on its way or failed.
QVariantMap MessageListModel::outgoingValues(const OutgoingMessage& o) const
{
    const MessageRowContext& c = context_;
    // Without a known user this is an empty string, for which the name falls back to "You". The
    // fallback also makes sure that shownName.front() below has a character to read.
    const QString me = c.currentUserId.value_or(QString());
    QString shownName = c.memberNames.value(me);
    if (shownName.isEmpty())
        shownName = QStringLiteral("You");
    // Uses the keys of rowValues() as far as they apply, so one delegate can show both kinds. Keys
    // such as "reactions" and "attachments" are absent here, and "offers" is empty as there is no
    // message id to act on.
    QVariantMap v{{QStringLiteral("messageId"), QString()},
                  {QStringLiteral("authorId"), me},
                  {QStringLiteral("isOwn"), true},
                  {QStringLiteral("authorName"), shownName},
                  {QStringLiteral("initial"), QString(shownName.front()).toUpper()},
                  {QStringLiteral("timeText"), QString()},
                  {QStringLiteral("isGrouped"), false},
                  {QStringLiteral("isLastInGroup"), true},
                  {QStringLiteral("content"), o.text},
                  {QStringLiteral("isDeleted"), false},
                  {QStringLiteral("isCall"), false},
                  {QStringLiteral("mentionsMe"), false},
                  {QStringLiteral("offers"), QVariantMap{}},
                  {QStringLiteral("outgoing"),
                   QVariantMap{{QStringLiteral("localId"), o.localId},
                               {QStringLiteral("failed"), o.status == OutgoingMessage::Status::Failed},
                               {QStringLiteral("error"), o.error},
                               {QStringLiteral("attachments"), int(o.attachmentIds.size())}}}};
    if (const auto user = c.memberUsers.constFind(me); user != c.memberUsers.constEnd())
        v.insert(QStringLiteral("author"), QVariant::fromValue(*user));
    return v;
}

QVariantMap MessageListModel::rowValues(const MessageRow& row) const
{
    // Made for each call, so language and time zone are those of the current context.
    const AppDateFormatter fmt(Texts(context_.german ? Language::German : Language::English), context_.timezoneId);
    // A date separator takes its day from the message its index points to. The divider for new
    // messages needs no values; its kind says everything.
    if (row.kind == MessageRow::Kind::DateSeparator)
        return {{QStringLiteral("dateText"), fmt.formatDateSeparator(state_.messages[row.index].createdAt().toQDateTime())}};
    if (row.kind == MessageRow::Kind::NewDivider)
        return {};
    const Message& m = state_.messages[row.index];
    const MessageRowContext& c = context_;
    const bool own = c.currentUserId && m.authorId() == *c.currentUserId;
    QString shownName = c.memberNames.value(m.authorId());
    if (shownName.isEmpty())
        shownName = own ? QStringLiteral("You") : QStringLiteral("Unknown");
    const QString initial = shownName.isEmpty() ? QStringLiteral("?") : QString(shownName.front()).toUpper();
    const QDateTime created = m.createdAt().toQDateTime();

    QVariantMap v{{QStringLiteral("messageId"), m.messageId()},
                  {QStringLiteral("authorId"), m.authorId()},
                  {QStringLiteral("isOwn"), own},
                  {QStringLiteral("authorName"), shownName},
                  {QStringLiteral("initial"), initial},
                  {QStringLiteral("timeText"), fmt.formatTime(created)},
                  {QStringLiteral("isGrouped"), row.continuesGroup},
                  {QStringLiteral("isLastInGroup"), row.endsGroup},
                  {QStringLiteral("content"), m.content()},
                  {QStringLiteral("isDeleted"), m.isDeleted()},
                  {QStringLiteral("isCall"), m.type() == QLatin1String("call")},
                  {QStringLiteral("mentionsMe"), mentionsMe(m, c)}};
    if (const auto user = c.memberUsers.constFind(m.authorId()); user != c.memberUsers.constEnd())
        v.insert(QStringLiteral("author"), QVariant::fromValue(*user));

    // Calls return early and carry none of the keys added further down: no mentions, attachments,
    // reply, reactions or offers. Their delegate must not count on these.
    if (m.type() == QLatin1String("call")) {
        const QJsonObject meta = m.callMeta().value_or(QJsonObject());
        const QString kind = meta.value(QStringLiteral("kind")).toString();
        QString text;
        if (kind == QLatin1String("started"))
            text = rowText(QT_TRANSLATE_NOOP("MessageItem", "Call started"));
        else if (kind == QLatin1String("missed"))
            text = rowText(QT_TRANSLATE_NOOP("MessageItem", "Missed call"));
        else if (kind == QLatin1String("declined"))
            text = rowText(QT_TRANSLATE_NOOP("MessageItem", "Call declined"));
        else
            text = rowText(QT_TRANSLATE_NOOP("MessageItem", "Call · ")) + callDurationText(meta.value(QStringLiteral("duration_secs")));
        // Kinds other than the three named ones, a missing one included, are reported as "ended",
        // in step with the text above, which then shows the duration.
        v.insert(QStringLiteral("callKind"), kind == QLatin1String("started") || kind == QLatin1String("missed")
                                                     || kind == QLatin1String("declined")
                                                 ? kind
                                                 : QStringLiteral("ended"));
        v.insert(QStringLiteral("callText"), text);
        return v;
    }

    if (m.updatedAt() && !m.isDeleted())
        v.insert(QStringLiteral("editedText"),
                 QStringLiteral("  (") + rowText(QT_TRANSLATE_NOOP("MessageItem", "edited ")) + fmt.formatMessageTime(m.updatedAt()->toQDateTime()) + QLatin1Char(')'));

    QVariantList mentions;
    for (const MentionEntity& e : m.mentions())
        mentions.append(mentionMap(e));
    v.insert(QStringLiteral("mentions"), mentions);
    QVariantList embeds;
    for (const MessageEmbed& e : m.embeds())
        embeds.append(embedMap(e));
    v.insert(QStringLiteral("embeds"), embeds);
    QVariantList attachments;
    // A deleted message gets an empty list rather than no key, so bindings to it keep working.
    if (!m.isDeleted())
        for (const MessageAttachment& a : m.attachments())
            attachments.append(attachmentMap(a));
    v.insert(QStringLiteral("attachments"), attachments);

    // The quoted reply: the loaded message, else the service's snapshot of it.
    if (m.replyToId()) {
        // The loaded message is preferred because it follows edits and deletion and brings its
        // mentions along. With neither it nor a snapshot, no "reply" key is set at all.
        const Message* target = state_.findMessage(*m.replyToId());
        QString authorId;
        QString text;
        QList<MentionEntity> quotedMentions;
        bool deleted = false;
        if (target) {
            authorId = target->authorId();
            text = target->content();
            quotedMentions = target->mentions();
            deleted = target->isDeleted();
        } else if (m.replyTo()) {
            authorId = m.replyTo()->authorId();
            text = m.replyTo()->content();
        }
        if (target || m.replyTo()) {
            // The name comes from the loaded message's author, then from the member names, and
            // finally reads "Unknown". The snapshot contributes only the author's id.
            QString author = target && target->author() ? target->author()->displayName() : QString();
            if (author.isEmpty())
                author = c.memberNames.value(authorId, QStringLiteral("Unknown"));
            // "isLong" is measured on this final text, after replyQuoteText(): 180 characters are
            // not long, 181 are.
            const QString shown = deleted ? rowText(QT_TRANSLATE_NOOP("MessageItem", "Message deleted"))
                                         : replyQuoteText(text, quotedMentions, c.memberNames);
            v.insert(QStringLiteral("reply"), QVariantMap{{QStringLiteral("messageId"), *m.replyToId()},
                                                          {QStringLiteral("authorName"), author},
                                                          {QStringLiteral("text"), shown},
                                                          {QStringLiteral("isLong"), shown.size() > 180},
                                                          {QStringLiteral("jumpable"), !deleted}});
        }
    }
    if (m.forwardedSnapshot()) {
        const auto& f = *m.forwardedSnapshot();
        QString text = f.originalContent();
        // A forwarded message without text shows as an attachment. Longer texts are cut: 121
        // characters become the first 120 and an ellipsis, while exactly 120 stay whole.
        if (text.isEmpty())
            text = QStringLiteral("\U0001F4CE Attachment");
        else if (text.size() > 120)
            text = text.left(120) + QChar(0x2026);
        v.insert(QStringLiteral("forwarded"),
                 QVariantMap{{QStringLiteral("authorName"), c.memberNames.value(f.originalAuthorId(), f.originalAuthorId())},
                             {QStringLiteral("text"), text}});
    }

    // Reaction pills from the conversation's counts, with the server's summaries for who reacted.
    QVariantList pills;
    // The keys of the emoji that the user reacted with; each pill looks itself up here to set
    // "mine".
    const QSet<QString> mine = state_.myReactions.value(m.messageId());
    for (const EmojiCount& count : state_.reactions.value(m.messageId())) {
        const QRegularExpressionMatch match = kCustomEmojiRe().match(count.emoji);
        // The token has to span the whole key. A key that merely contains one is treated as a
        // plain name.
        const bool token = match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == count.emoji.size();
        const QString nameKey = nameKeyOf(count.emoji, token ? match : QRegularExpressionMatch());
        QString emojiId = token ? match.captured(2) : QString();
        QList<ReactorInfo> reactors;
        for (const MessageReaction& r : m.reactions()) {
            const QRegularExpressionMatch rm = kCustomEmojiRe().match(r.emoji());
            const bool rToken = rm.hasMatch() && rm.capturedStart() == 0 && rm.capturedLength() == r.emoji().size();
            // Reactions are matched by name and not by the raw key, so a count stored as a token
            // also finds reactors listed under ":name:", and the other way round.
            if (nameKeyOf(r.emoji(), rToken ? rm : QRegularExpressionMatch()) != nameKey)
                continue;
            // A key written as ":name:" carries no id, so the first matching reaction that has one
            // supplies it. An id from the token itself takes precedence.
            if (emojiId.isEmpty() && r.emojiId())
                emojiId = *r.emojiId();
            for (const ReactorRef& who : r.reactors())
                reactors.append(*who);
        }
        // Without an id, a name or a base address no image can be shown; the URL then stays empty
        // and the delegate has the key left to display.
        const bool image = !emojiId.isEmpty() && !nameKey.isEmpty() && !c.csBaseUrl.isEmpty();
        pills.append(QVariantMap{{QStringLiteral("key"), count.emoji},
                                 {QStringLiteral("count"), count.count},
                                 {QStringLiteral("mine"), mine.contains(count.emoji)},
                                 {QStringLiteral("emojiId"), emojiId},
                                 {QStringLiteral("name"), nameKey},
                                 {QStringLiteral("imageUrl"), image ? customEmojiUrl(c.csBaseUrl, emojiId) : QString()},
                                 {QStringLiteral("tooltip"), reactionTooltip(reactors, count.count, count.emoji, c.friendIds)}});
    }
    v.insert(QStringLiteral("reactions"), pills);

    const MessageOffers o = offersFor(m, c.currentUserId, c.permissions, c.canForward, c.canReport);
    v.insert(QStringLiteral("offers"), QVariantMap{{QStringLiteral("reply"), o.reply},
                                                   {QStringLiteral("react"), o.react},
                                                   {QStringLiteral("edit"), o.edit},
                                                   {QStringLiteral("deleteOwn"), o.deleteOwn},
                                                   {QStringLiteral("deleteAdmin"), o.deleteAdmin},
                                                   {QStringLiteral("forward"), o.forward},
                                                   {QStringLiteral("translate"), o.translate},
                                                   {QStringLiteral("report"), o.report}});
    // Comes from a QSet, so the order is arbitrary and may differ between calls; use it for
    // lookups only.
    v.insert(QStringLiteral("myReactions"), QStringList(mine.cbegin(), mine.cend()));

    // readMark_ is set by rebuild() and appendRows(), so at most one message id carries the mark.
    // Without a read time the row just says "Read".
    if (readMark_ && *readMark_ == m.messageId()) {
        v.insert(QStringLiteral("showReadMark"), true);
        v.insert(QStringLiteral("readText"), state_.partnerReadAt
                                                 ? rowText(QT_TRANSLATE_NOOP("MessageItem", "Read: ")) + fmt.formatTime(state_.partnerReadAt->toQDateTime())
                                                 : rowText(QT_TRANSLATE_NOOP("MessageItem", "Read")));
    }

    if (const RowTranslation* t = translation(m.messageId())) {
        // Any status besides Translating and Failed is passed on as "held". "und", the language
        // code for undetermined, is shown as "?".
        const char* status = t->status == RowTranslation::Status::Translating ? "translating"
            : t->status == RowTranslation::Status::Failed                     ? "failed"
                                                                               : "held";
        v.insert(QStringLiteral("translation"),
                 QVariantMap{{QStringLiteral("status"), QString::fromLatin1(status)},
                             {QStringLiteral("text"), t->text},
                             {QStringLiteral("source"), t->sourceLanguage == QLatin1String("und") ? QStringLiteral("?") : t->sourceLanguage},
                             {QStringLiteral("showOriginal"), t->showOriginal}});
    }
    return v;
}

} // namespace ch
