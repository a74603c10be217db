#pragma once

#include "models/MentionEntity.h"

#include <QHash>
#include <QList>
#include <QString>

namespace ch {

// The text of a replied-to message as its quote shows it (the reply preview of a row and the
// composer's reply bar): shortcodes as their emoji, user mentions by the member's name (else the
// name the message carries), roles and channels by the names the message carries, and spoilers
// kept hidden.
QString replyQuoteText(const QString& content, const QList<MentionEntity>& mentions,
                       const QHash<QString, QString>& memberNames);

// A quote cut to its first `limit` UTF-16 units with "…" after it when longer, never splitting
// a character made of two units.
QString shortenedQuote(const QString& quote, qsizetype limit = 80);

} // namespace ch
