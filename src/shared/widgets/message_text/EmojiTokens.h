#pragma once

// The emoji parts of the message text wire format: custom emoji tokens ("<:name:id>", with a
// rolled rarity "<:name:id:R>"), Unicode emoji with a rolled rarity ("<e:emoji:R>"), the
// built-in shortcodes and the rarity scale. Nothing here fails: text that does not match a
// token exactly is plain text.

#include <QColor>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <variant>

namespace ch {

const QRegularExpression& kCustomEmojiRe();
const QRegularExpression& kUnicodeRarityRe();
const QRegularExpression& kShortcodeRe();
// One Unicode emoji run: a base, an optional U+FE0F and skin tone, then joined parts.
const QRegularExpression& emojiRunRe();

struct CustomEmojiToken {
    QString name;
    QString id;
    std::optional<int> rarity;  // 0 to 4

    bool operator==(const CustomEmojiToken&) const = default;
    // "<:" name ":" id ">", or with ":" rarity before the ">".
    QString toString() const;
};

struct PlainSegment {
    QString text;
    bool operator==(const PlainSegment&) const = default;
};
struct TokenSegment {
    CustomEmojiToken token;
    bool operator==(const TokenSegment&) const = default;
};
struct UnicodeRaritySegment {
    QString emoji;
    int rarity = 0;
    bool operator==(const UnicodeRaritySegment&) const = default;
};
using EmojiSegment = std::variant<PlainSegment, TokenSegment, UnicodeRaritySegment>;

// The text cut into plain runs and emoji tokens, left to right; a token that starts inside an
// earlier one is part of it. An empty text gives no segments.
QList<EmojiSegment> splitCustomEmojiSegments(const QString& text);

// The 91 built-in shortcodes, name -> emoji, in their fixed order.
const QList<QPair<QString, QString>>& shortcodeTable();
// The emoji of a built-in shortcode name, or none.
std::optional<QString> shortcodeEmoji(const QString& name);
// Every built-in shortcode (":name:", matched left to right without overlap) replaced by its
// emoji; unknown names stay as written.
QString applyEmojiShortcodes(const QString& text);

// Whether the text is made of emoji alone (custom, rarity and Unicode emoji and blanks).
bool isEmojiOnlyMessage(const QString& text);

// The image address of a custom emoji: the base without one trailing "/", "/api/v1/emojis/", id.
QString customEmojiUrl(const QString& baseUrl, const QString& emojiId);

// The rarity scale 0 to 4 ("standard", "green", "blue", "purple", "orange").
int rarityFromText(const QString& rarity);
QString rarityTierName(int rarity);  // translated
QColor rarityColor(int rarity);

} // namespace ch
