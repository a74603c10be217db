#pragma once

#include <QJsonArray>
#include <QString>

namespace ch::devservice {

// The rolls of a gamble send: one rarity per emoji of the text, custom emoji tokens and Unicode
// emoji in text order, as {"name", "rarity", "grapheme"} ("grapheme" only for Unicode emoji).
// Tiers are drawn with falling odds: standard 50 %, green 25 %, blue 13 %, purple 8 %, orange 4 %.
QJsonArray rollEmoji(const QString& content);

}  // namespace ch::devservice
