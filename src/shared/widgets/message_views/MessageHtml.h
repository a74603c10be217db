#pragma once

// The message renderer's half that is pure logic: a message text (its wire format) turned into
// what the views draw. Text blocks become runs of styled text (mention chips, emphasis,
// spoilers, links, inline code) and inline images (emoji, custom emoji, the room of a user
// reference) that MessageTextItem lays out and draws; code blocks keep their language and code;
// image and video links, the invite code and the server's link previews become embeds below the
// text. Message text is never read as markup, and the work per message is bounded however large
// or strange the text.

#include "models/MentionEntity.h"
#include "models/MessageAttachment.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <QMetaType>

#include <optional>

namespace ch {

// The names of the people a screen knows (user id -> name), handed to the views as one shared
// value: a script object copied from them for every text that reads them costs as many entries.
struct MemberNames {
    QHash<QString, QString> names;
    bool operator==(const MemberNames&) const = default;
};

struct MessageRenderContext {
    QString csBaseUrl;               // "" shows custom emoji as their name between colons
    QList<MentionEntity> mentions;   // names and colours of the text's mentions
    QString currentUserId;
    QSet<QString> selfHeldRoleIds;
    QString serverId;
    QHash<QString, QString> memberNames;  // user id -> name, for user mentions without a record
    double fontPx = 14;
    QSet<int> revealedSpoilers;      // spoilers (by their order in the text) the reader opened
};

// One piece of a text block: styled text, or an inline image (a square of `side` pixels; an
// empty `image` keeps room for a view drawn over it). Colours are 0xAARRGGBB, 0 for none (the
// text colour, no background).
struct TextRun {
    enum class Kind { Text, Image };
    Kind kind = Kind::Text;
    QString text;          // Text: what is shown; Image: what a copy of it gives
    QString href;          // a link's address or "spoiler:<n>": the run takes taps
    QString image;         // Image: its source ("image://rarity/…" or an http(s) address)
    int side = 0;          // Image: width (and height unless `height`)
    int height = 0;
    double pixelSize = 0;  // 0: the item's size
    int blankWidth = 0;    // Text: the width each of its blanks takes, 0 for the font's own
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool monospace = false;
    quint32 color = 0;
    quint32 background = 0;
    bool operator==(const TextRun&) const = default;
};

// A user mention of a text block, drawn by the owner's inline user reference over the room the
// runs keep for it: the run at `runIndex` (the avatar's place) and the name after it.
struct RenderedUserRef {
    QString userId;
    QString name;
    bool addressesMe = false;
    int runIndex = 0;
    bool operator==(const RenderedUserRef&) const = default;
};

struct RenderedBlock {
    bool isCode = false;
    QList<TextRun> runs;  // text block
    QList<RenderedUserRef> userRefs;
    bool blank = false;
    QString language;  // code block
    QString code;
    bool operator==(const RenderedBlock&) const = default;
};

struct RenderedEmbed {
    enum class Kind { Image, Video };
    Kind kind = Kind::Image;
    QString url;
    QString videoId;
    bool operator==(const RenderedEmbed&) const = default;
};

struct RenderedContent {
    QList<RenderedBlock> blocks;
    QList<RenderedEmbed> embeds;      // image links first, then video links
    std::optional<QString> inviteCode;
    QSet<QString> suppressedUrls;     // links shown as an embed and left out of the text
    bool emojiOnly = false;
    int spoilerCount = 0;
};

// Longest text rendered; the rest of a longer one is cut (a server should never send it).
inline constexpr int kMaxRenderedChars = 20000;
// Emoji pictures per message; later custom emoji show as their name between colons, later
// Unicode emoji as text.
inline constexpr int kMaxEmojiImages = 200;
// User mentions per message drawn as inline references; later ones are plain chips.
inline constexpr int kMaxUserRefs = 50;
// The room of a user reference's avatar and the gap after it.
inline constexpr int kUserRefAvatarPx = 14;
inline constexpr int kUserRefGapPx = 4;

RenderedContent renderMessageText(const QString& text, const MessageRenderContext& context);

// The link cards under a text: available embeds whose url is not shown as an image or video,
// one per url, at most three.
QList<MessageEmbed> linkCardsFor(const QList<MessageEmbed>& embeds, const QSet<QString>& suppressedUrls);


// The text without its bidirectional controls (embeddings, overrides, isolates and the marks), so
// that text from outside cannot reorder how the rest of a message or a link reads.
QString withoutBidiControls(const QString& text);

// Whether an address may be opened in the browser: http or https with a host.
bool isLaunchableUrl(const QString& url);
// The address as it goes out, its host in ASCII (look-alike letters show as "xn--" names).
QString displayUrl(const QString& url);

// A code block coloured for its language (One Dark), as monospace runs; tabs are eight blanks.
QList<TextRun> highlightCode(const QString& code, const QString& language);
// The language label: its first character in upper case ("py" gives "Py").
QString displayLanguage(const QString& language);

QVariantMap toVariant(const RenderedContent& content);

} // namespace ch

Q_DECLARE_METATYPE(ch::RenderedBlock)
Q_DECLARE_METATYPE(ch::MemberNames)
