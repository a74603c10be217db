#pragma once

// The whole message text wire format as a tree: code fences, inline code, emoji tokens,
// mentions, emphasis and spoilers with their escapes, shortcodes, links and Unicode emoji runs,
// recognised in that order (a construct found by an earlier step is never looked into by a
// later one). Every node keeps what it was written as, so writeMessageText(parseMessageText(t))
// gives t back exactly, for any text. Parsing never fails.

#include "shared/widgets/message_text/EmojiTokens.h"

#include <QList>
#include <QString>

#include <functional>

namespace ch {

enum class MentionKind { User, Role, Channel, Everyone, Online };

struct TextNode {
    enum class Kind {
        Text,           // plain text
        Code,           // inline code between backticks; `closed` false when no backtick ends it
        CustomEmoji,    // `emoji`
        UnicodeRarity,  // `text` is the emoji, `rarity` its tier
        Mention,        // `mention`, `text` is the id (empty for the broadcast mentions)
        Formatted,      // `marker` ("***", "**", "__", "~~", "*", "_") around `children`
        Spoiler,        // "||" around `children`
        Escape,         // a backslash before `text` ("*", "_", "~" or "|"), shown as that character
        Shortcode,      // `text` is the name of a built-in shortcode, `emoji` of it in `href`
        Link,           // `text` as written, `href` the address it opens
        EmojiRun,       // one Unicode emoji run
    };

    Kind kind = Kind::Text;
    QString text;
    QString marker;
    QString href;
    bool closed = true;
    int rarity = 0;
    MentionKind mention = MentionKind::User;
    CustomEmojiToken emoji;
    QList<TextNode> children;

    bool operator==(const TextNode&) const = default;
};

struct TextBlock {
    bool isCode = false;
    // A code block: the text between its fences as written; the language is its first line
    // trimmed when it has a line break, the code the rest.
    QString raw;
    QList<TextNode> nodes;  // a text block

    QString language() const;
    QString code() const;
    bool operator==(const TextBlock&) const = default;
};

struct MessageText {
    QList<TextBlock> blocks;  // text, code, text, … (a fence needs no partner)
    bool operator==(const MessageText&) const = default;
};

MessageText parseMessageText(const QString& text);
QString writeMessageText(const MessageText& parsed);
QString writeNodes(const QList<TextNode>& nodes);

// The text as a reader sees it: markers, escapes and fences dropped, shortcodes as their emoji,
// mentions and emoji tokens as written.
QString plainTextOf(const MessageText& parsed);

// The name a mention shows, from its kind and id; empty when it is not known.
using MentionNamer = std::function<QString(MentionKind kind, const QString& id)>;

// The text of a quote (a reply preview): as plainTextOf, with user and role mentions as "@" and
// their names, channel mentions as "#" and the name, custom emoji as ":name:", and the text of
// each spoiler hidden behind a fixed mark, so that a quote tells no more than the message does.
QString quoteTextOf(const QString& text, const MentionNamer& nameOf);

} // namespace ch
