/*
 * Scans a text from left to right for emoji and attaches an independent random rarity to each
 * match; a text without emoji gives an empty array.
 */
#include "devservice/world/EmojiRolls.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace ch::devservice {

namespace {

QString drawRarity()
{
    // A number from 0 to 99, tested against rising limits, so each tier's share is the gap between
    // two of them: 87 is blue, 88 is already purple.
    const quint32 n = QRandomGenerator::global()->bounded(100u);
    return n < 50 ? QStringLiteral("standard")
         : n < 75 ? QStringLiteral("green")
         : n < 88 ? QStringLiteral("blue")
         : n < 96 ? QStringLiteral("purple")
                  : QStringLiteral("orange");
}

}  // namespace

QJsonArray rollEmoji(const QString& content)
{
    // A custom emoji token, or one pictographic character with an optional variation selector.
    static const QRegularExpression emoji(QStringLiteral(
        R"(<:([A-Za-z0-9_]+):[0-9A-Za-z-]+>|([\x{1F300}-\x{1FAFF}\x{2600}-\x{27BF}]\x{FE0F}?))"));
    QJsonArray rolls;
    for (auto it = emoji.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QJsonObject roll{{QStringLiteral("rarity"), drawRarity()}};
        // Group 1 matches only in a custom token, so it tells the two alternatives of the pattern
        // apart.
        if (m.hasCaptured(1)) {
            roll.insert(QStringLiteral("name"), m.captured(1));
        } else {
            roll.insert(QStringLiteral("name"), m.captured(2));
            roll.insert(QStringLiteral("grapheme"), m.captured(2));
        }
        rolls.append(roll);
    }
    return rolls;
}

}  // namespace ch::devservice
