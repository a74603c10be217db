/*
 * Builds the quote text of a replied-to message and cuts it to length. quoteTextOf() does the
 * parsing and calls back for each mention's name; shortenedQuote() is a separate step on the
 * finished text.
 */
#include "features/chat/ReplyQuote.h"

#include "shared/widgets/message_text/MessageText.h"

namespace ch {

QString replyQuoteText(const QString& content, const QList<MentionEntity>& mentions,
                       const QHash<QString, QString>& memberNames)
{
    // Type and id must both match, since a role and a user could carry the same id. No match gives
    // an empty string.
    const auto carried = [&](MentionType type, const QString& id) {
        for (const MentionEntity& m : mentions)
            if (m.type() == type && m.id() == id)
                return m.name();
        return QString();
    };
    return quoteTextOf(content, [&](MentionKind kind, const QString& id) {
        switch (kind) {
        case MentionKind::User: {
            const QString member = memberNames.value(id);
            return member.isEmpty() ? carried(MentionType::user, id) : member;
        }
        case MentionKind::Role:
            return carried(MentionType::role, id);
        case MentionKind::Channel:
            return carried(MentionType::channel, id);
        default:
            return QString();
        }
    });
}

QString shortenedQuote(const QString& quote, qsizetype limit)
{
    if (quote.size() <= limit)
        return quote;
    qsizetype cut = limit;
    // With a limit of 80 and an emoji in units 80 and 81, the cut moves back to 79. The test on
    // `cut` keeps a limit of 0 from reading before the start.
    if (cut > 0 && quote.at(cut - 1).isHighSurrogate())
        --cut;
    return quote.left(cut) + QChar(0x2026);
}

} // namespace ch
