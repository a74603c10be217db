/*
 * Finds the emoji or mention fragment that ends at the caret and keeps the matching suggestion
 * rows and highlight. Emoji rows are worked out at once from the custom emoji and the shortcode
 * table. Mention rows take a round trip: updateMention emits a numbered request, and
 * setMentionResults takes only the answer that carries the latest number. In both halves a start
 * index of -1 together with no rows is the hidden state.
 */
#include "shared/widgets/composer/ComposerSuggestions.h"

#include "shared/widgets/message_text/EmojiTokens.h"

namespace ch {

namespace {

// The same characters kShortcodeRe allows in a name. An upper-case letter or a blank ends the
// query, so ":Sm" offers nothing.
bool isShortcodeChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '+' || u == '-';
}

// Blanks are allowed so that a name of several words can be typed; a line break or a non-ASCII
// letter ends the query.
bool isMentionQueryChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == ' ';
}

} // namespace

// "hi :smi" with the caret at 7 gives index 3 and "smi". Right after a closing colon, as in
// ":joy:", the part behind the last colon is empty and there is no query.
std::optional<EmojiQuery> emojiQueryAt(QStringView text, int cursor)
{
    if (cursor < 0)
        return std::nullopt;
    const QStringView before = text.left(std::min<qsizetype>(cursor, text.size()));
    const qsizetype colon = before.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QStringView query = before.mid(colon + 1);
    if (query.isEmpty() || !std::all_of(query.begin(), query.end(), isShortcodeChar))
        return std::nullopt;
    return EmojiQuery{int(colon), query.toString()};
}

// The "@" must open the text or follow white space, so "a@b" gives nothing. Unlike the emoji query
// this one may be empty: a bare "@" already asks for candidates.
std::optional<MentionQuery> mentionQueryAt(QStringView text, int cursor)
{
    if (cursor < 0)
        return std::nullopt;
    const QStringView before = text.left(std::min<qsizetype>(cursor, text.size()));
    const qsizetype at = before.lastIndexOf(QLatin1Char('@'));
    if (at < 0 || (at > 0 && !before.at(at - 1).isSpace()))
        return std::nullopt;
    const QStringView query = before.mid(at + 1);
    if (!std::all_of(query.begin(), query.end(), isMentionQueryChar))
        return std::nullopt;
    return MentionQuery{int(at), query.trimmed().toString()};
}

EmojiMatches matchEmoji(const QString& query, const QList<CustomEmoji>& all)
{
    EmojiMatches out;
    for (const CustomEmoji& e : all) {
        if (out.custom.size() >= ComposerSuggestions::maxCustom)
            break;
        if (e.isReady() && e.name().contains(query))
            out.custom.append(e);
    }
    // Built-in rows fill what the custom ones leave: 3 custom matches leave room for 5, none
    // leaves 8.
    const qsizetype room = ComposerSuggestions::maxRows - out.custom.size();
    for (const auto& entry : shortcodeTable()) {
        if (out.builtIn.size() >= room)
            break;
        if (entry.first.contains(query))
            out.builtIn.append(entry);
    }
    return out;
}

void ComposerSuggestions::setEmojis(const QVariant& emojis)
{
    // A variant that cannot be converted to the list type yields an empty list.
    setEmojiList(emojis.value<QList<CustomEmoji>>());
}

void ComposerSuggestions::setEmojiList(QList<CustomEmoji> emojis)
{
    emojis_ = std::move(emojis);
    emit emojisChanged();
}

void ComposerSuggestions::updateEmoji(const QString& text, int cursor)
{
    const std::optional<EmojiQuery> q = emojiQueryAt(text, cursor);
    if (!q) {
        hideEmoji();
        return;
    }
    const EmojiMatches matches = matchEmoji(q->query, emojis_);
    if (matches.custom.isEmpty() && matches.builtIn.isEmpty()) {
        hideEmoji();
        return;
    }
    QVariantList rows;
    for (const CustomEmoji& e : matches.custom) {
        const QString url = e.url() && !e.url()->isEmpty() ? *e.url() : customEmojiUrl(emojiBaseUrl_, e.emojiId());
        rows.append(QVariantMap{{QStringLiteral("custom"), true}, {QStringLiteral("id"), e.emojiId()},
                                {QStringLiteral("name"), e.name()}, {QStringLiteral("url"), url}});
    }
    for (const auto& [shortcode, emoji] : matches.builtIn)
        rows.append(QVariantMap{{QStringLiteral("custom"), false}, {QStringLiteral("name"), shortcode},
                                {QStringLiteral("emoji"), emoji}});
    emojiRows_ = std::move(rows);
    customCount_ = int(matches.custom.size());
    emojiColonIndex_ = q->colonIndex;
    selected_ = 0;
    emit emojiChanged();
}

void ComposerSuggestions::hideEmoji()
{
    // Already hidden: no signal, so bindings are not re-evaluated on each typed character.
    if (emojiRows_.isEmpty() && emojiColonIndex_ == -1)
        return;
    emojiRows_.clear();
    customCount_ = 0;
    selected_ = 0;
    emojiColonIndex_ = -1;
    emit emojiChanged();
}

void ComposerSuggestions::moveSelection(int delta)
{
    const int n = int(emojiRows_.size());
    if (n == 0)
        return;
    // C++ "%" keeps the sign of the left side, hence the added n: from row 0 of 5 with -1, (-1 +
    // 5) % 5 = 4.
    selected_ = ((selected_ + delta) % n + n) % n;
    emit emojiChanged();
}

QVariantMap ComposerSuggestions::selectedEmoji() const
{
    if (selected_ < 0 || selected_ >= emojiRows_.size())
        return {};
    return emojiRows_.at(selected_).toMap();
}

bool ComposerSuggestions::updateMention(const QString& text, int cursor, bool hasSource)
{
    const std::optional<MentionQuery> q = hasSource ? mentionQueryAt(text, cursor) : std::nullopt;
    if (!q) {
        hideMention();
        return false;
    }
    // The start and the raised number are both in place before the slots run, so a source that
    // answers from within the signal is accepted.
    mentionStart_ = q->start;
    emit mentionRequested(q->query, ++mentionRequestSeq_);
    return true;
}

void ComposerSuggestions::setMentionResults(int seq, const QVariantList& candidates, bool includeRoles)
{
    // The second test drops an answer that arrives after hideMention, which resets the start but
    // leaves the number as it was.
    if (seq != mentionRequestSeq_ || mentionStart_ < 0)
        return;
    QVariantList rows;
    for (const QVariant& c : candidates) {
        // Counted on kept rows, so skipped roles use up none of the 8 places.
        if (rows.size() >= maxRows)
            break;
        if (!includeRoles && c.toMap().value(QStringLiteral("type")).toString() == QLatin1String("role"))
            continue;
        rows.append(c);
    }
    if (rows.isEmpty()) {
        hideMention();
        return;
    }
    mentionRows_ = std::move(rows);
    // With no highlight, the step below lands on the first enabled row; it also emits the signal
    // that announces the new rows.
    mentionSelected_ = -1;
    moveMentionSelection(1);
}

void ComposerSuggestions::hideMention()
{
    // A request still waiting for its answer has a start but no rows, and must be cancelled too.
    if (mentionRows_.isEmpty() && mentionStart_ == -1)
        return;
    mentionRows_.clear();
    mentionStart_ = -1;
    mentionSelected_ = -1;
    emit mentionChanged();
}

// Tries each row at most once, so the loop ends even when every row is disabled; the highlight
// then stays as it was. With row 0 disabled, a step of +1 from "none" tries 0 and settles on 1.
void ComposerSuggestions::moveMentionSelection(int delta)
{
    const int n = int(mentionRows_.size());
    // From "none" the first step lands on the first (or, backwards, the last) row.
    int at = mentionSelected_ < 0 ? (delta > 0 ? -1 : 0) : mentionSelected_;
    for (int step = 0; step < n; ++step) {
        at = ((at + delta) % n + n) % n;
        if (!mentionRows_.at(at).toMap().value(QStringLiteral("disabled")).toBool()) {
            mentionSelected_ = at;
            break;
        }
    }
    emit mentionChanged();
}

QVariantMap ComposerSuggestions::selectedMention() const
{
    if (mentionSelected_ < 0 || mentionSelected_ >= mentionRows_.size())
        return {};
    return mentionRows_.at(mentionSelected_).toMap();
}

} // namespace ch
