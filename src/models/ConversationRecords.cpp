/*
 * Reads answers of the conversation endpoints from JSON, each through a FieldReader named after
 * its record, and gives call credentials a text form that hides the token.
 */
#include "models/ConversationRecords.h"

#include "models/FieldReader.h"

namespace ch {

using detail::FieldReader;

DmMessagesPage DmMessagesPage::fromJson(const QJsonObject& o)
{
    const FieldReader in(QStringLiteral("DmMessagesPage"), o);
    DmMessagesPage page;
    page.messages = in.records<Message>(QStringLiteral("messages"));
    page.partnerLastReadMessageId = in.textOrNone(QStringLiteral("partner_last_read_message_id"));
    page.partnerReadAt = in.lenientDate(QStringLiteral("partner_read_at"));
    return page;
}

InitUploadResult InitUploadResult::fromJson(const QJsonObject& o)
{
    const FieldReader in(QStringLiteral("InitUploadResult"), o);
    // Braced initialisers run left to right, so an answer lacking both keys fails on
    // "attachment_id" first.
    InitUploadResult result{in.text(QStringLiteral("attachment_id")), in.text(QStringLiteral("upload_url"))};
    in.date(QStringLiteral("expires_at"));  // checked, not kept
    return result;
}

QString CallCredentials::toString() const
{
    // An empty token prints as a pair of quotes, so the text still tells whether a token came. The
    // call of arg with several texts replaces the markers in one pass, so a %2 inside the room
    // name is not expanded again.
    return QStringLiteral("CallCredentials(room: %1, url: %2, token: %3)")
        .arg(room, url, token.isEmpty() ? QStringLiteral("\"\"") : QStringLiteral("<hidden>"));
}

CallCredentials CallCredentials::fromJson(const QJsonObject& o)
{
    const FieldReader in(QStringLiteral("CallCredentials"), o);
    return {in.textOr(QStringLiteral("room"), {}), in.textOr(QStringLiteral("url"), {}),
            in.textOr(QStringLiteral("token"), {})};
}

TranslationResult TranslationResult::fromJson(const QJsonObject& o)
{
    const FieldReader in(QStringLiteral("TranslationResult"), o);
    TranslationResult result;
    result.translated = in.textOr(QStringLiteral("translated"), {});
    result.sourceLang = in.textOr(QStringLiteral("source_lang"), QStringLiteral("und"));
    in.textOrNone(QStringLiteral("provider"));  // checked, not kept
    return result;
}

} // namespace ch
