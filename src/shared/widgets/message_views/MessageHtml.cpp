/*
 * Turns the raw text of a message into a RenderedContent: blocks of styled runs or code, embeds,
 * an invite code and a spoiler count. renderMessageText collects the embeds first, because
 * RunWriter leaves out links whose address is in `suppressedUrls`, then parses the text and gives
 * the text blocks to one RunWriter. That writer serves the whole message, so spoiler numbers and
 * the limits on emoji pictures and user references run across its blocks. toVariant packs the
 * result into maps and lists and colours the code on the way.
 */
#include "shared/widgets/message_views/MessageHtml.h"

#include "shared/utils/InviteCode.h"
#include "shared/widgets/message_views/EmojiImageCache.h"

#include "shared/widgets/message_text/MessageText.h"

#include <QColor>
#include <QRegularExpression>
#include <QUrl>
#include <QVariantList>

namespace ch {

namespace {

using Kind = TextNode::Kind;

// The part before the extension is greedy, so the match reaches to the last picture extension in
// an unbroken piece of text, plus a query if one follows. Letter case does not matter: `.PNG?x=1`
// is matched whole.
const QRegularExpression& imageUrlRe()
{
    static const QRegularExpression re(QStringLiteral(R"(https?://\S+\.(?:gif|jpe?g|png|webp)(?:\?\S*)?)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Group 1 is the video id of exactly 11 characters, and the match ends with it. In the `watch`
// form, `v=` may also follow other query parameters.
const QRegularExpression& videoUrlRe()
{
    static const QRegularExpression re(QStringLiteral(
        R"(https?://(?:www\.)?(?:youtube\.com/(?:watch\?(?:\S*&)?v=|shorts/)|youtu\.be/)([A-Za-z0-9_-]{11}))"));
    return re;
}

constexpr quint32 kAccent = 0xFF7C4DFF;
constexpr quint32 kLight = 0xFFDCDDDE;
// A thin space on both sides of chips, inline code and spoilers lets their background reach a
// little beyond the text.
const QString kThin = QStringLiteral("\u2009");

// Replaces the alpha byte and keeps the colour: 0.16 gives 41, or 0x29, so 0xFF7C4DFF becomes
// 0x297C4DFF.
quint32 withAlpha(quint32 rgba, double alpha)
{
    return (rgba & 0xFFFFFFu) | (quint32(qRound(alpha * 255)) << 24);
}

// The style the emphasis around a piece gives it.
struct Flags {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool underline = false;
};

// Walks parsed nodes and writes runs. It holds references to the context and the content, so both
// must outlive it, and `suppressedUrls` must be filled before the first call of block. The blocks
// have to be passed in message order, since the counters carry on from one to the next.
class RunWriter {
public:
    RunWriter(const MessageRenderContext& context, const RenderedContent& content, bool emojiOnly)
        : c_(context), content_(content), scale_(emojiOnly ? 3.4 : 1.6)
    {
    }

    QList<TextRun> block(const QList<TextNode>& nodes, QList<RenderedUserRef>& userRefs)
    {
        runs_.clear();
        // mention appends to the caller's list through this pointer. The run positions it stores
        // count from the start of this block, which is why `runs_` begins empty.
        userRefs_ = &userRefs;
        for (const TextNode& n : nodes)
            node(n, {});
        return std::move(runs_);
    }

    int spoilers() const { return spoiler_; }
    int userRefsBefore = 0;  // references of the message's earlier blocks

private:
    TextRun styled(const QString& text, Flags f) const
    {
        TextRun r;
        r.text = withoutBidiControls(text);
        r.weight = f.bold ? 700 : 400;
        r.italic = f.italic;
        r.underline = f.underline;
        r.strike = f.strike;
        // Inside a revealed spoiler each run made here gets the lighter box and the spoiler's
        // href, so that a tap on it hides the spoiler again. Callers such as link set their own
        // href and colour afterwards.
        if (spoilerOpen_ >= 0) {
            r.background = 0xFF3A3D47;
            r.color = kLight;
            r.href = spoilerHref(spoilerOpen_);
        }
        return r;
    }

    void add(TextRun r)
    {
        // Neighbours of one style are one run, so that the text is shaped as a whole.
        if (!runs_.isEmpty() && r.kind == TextRun::Kind::Text) {
            TextRun& last = runs_.last();
            // With the texts made equal, the comparison is left with the style. Plain text `a`
            // followed by an escaped `*` becomes the one run `a*`.
            TextRun probe = r;
            probe.text = last.text;
            if (probe == last) {
                last.text += r.text;
                return;
            }
        }
        runs_.append(std::move(r));
    }

    static QString spoilerHref(int index) { return QStringLiteral("spoiler:") + QString::number(index); }

    // The flags are passed by value, so emphasis reaches a node's children but not its siblings.
    void node(const TextNode& n, Flags f)
    {
        switch (n.kind) {
        case Kind::Text:
        case Kind::Escape:
            add(styled(n.text, f));
            return;
        case Kind::Code: {
            // The empty flags keep emphasis around inline code from changing it. The spoiler href
            // set by styled stays, while both colours are replaced below.
            TextRun r = styled(kThin + n.text + kThin, {});
            r.monospace = true;
            r.pixelSize = 13;
            r.color = 0xFFE3C16F;
            r.background = 0xFF1E1F22;
            add(r);
            return;
        }
        case Kind::EmojiRun:
            emoji(n.text, f);
            return;
        case Kind::Shortcode:
            // For a shortcode, `href` holds the emoji itself and not an address.
            emoji(n.href, f);
            return;
        case Kind::CustomEmoji:
            customEmoji(n.emoji, f);
            return;
        case Kind::UnicodeRarity:
            unicodeRarity(n.text, n.rarity, f);
            return;
        case Kind::Mention:
            mention(n);
            return;
        case Kind::Link:
            link(n, f);
            return;
        case Kind::Formatted: {
            const QString& m = n.marker;
            // Adds to the emphasis already in force: in bold text with an italic word inside, that
            // word comes out bold and italic. A marker not listed here counts as italic.
            Flags inner = f;
            if (m == QLatin1String("***"))
                inner.bold = inner.italic = true;
            else if (m == QLatin1String("**"))
                inner.bold = true;
            else if (m == QLatin1String("__"))
                inner.underline = true;
            else if (m == QLatin1String("~~"))
                inner.strike = true;
            else
                inner.italic = true;
            for (const TextNode& child : n.children)
                node(child, inner);
            return;
        }
        case Kind::Spoiler:
            spoiler(n, f);
            return;
        }
    }

    // `copied` becomes the run's text, which stands for the picture when the message is copied.
    TextRun image(const QString& source, int side, const QString& copied) const
    {
        TextRun r = styled(copied, {});
        r.kind = TextRun::Kind::Image;
        r.image = source;
        r.side = side;
        return r;
    }

    // An emoji as a picture of its glyph, drawn once per emoji and size off the GUI thread and
    // kept in the image cache: colour emoji fonts hold their glyphs as PNGs, which the text
    // layout would decode again for every message that shows them.
    void emoji(const QString& emoji, Flags f)
    {
        // With a font of 15 pixels the side is 24 in ordinary text and 51 in an emoji-only
        // message.
        const int side = qRound(c_.fontPx * scale_);
        // `images_` counts the pictures of the whole message. Past the limit the emoji is drawn as
        // text of the same size.
        if (images_ >= kMaxEmojiImages) {
            TextRun r = styled(emoji, f);
            r.pixelSize = side;
            add(r);
            return;
        }
        ++images_;
        add(image(raritySource(0, 'g', emoji), side, emoji));
    }

    void customEmoji(const CustomEmojiToken& token, Flags f)
    {
        const QString name = QLatin1Char(':') + token.name + QLatin1Char(':');
        // Without a base address there is no picture to ask for, so the name is written between
        // colons.
        if (c_.csBaseUrl.isEmpty() || images_ >= kMaxEmojiImages) {
            add(styled(name, f));
            return;
        }
        ++images_;
        // No rarity counts as tier 0, and a value above 4 is held at 4.
        const int tier = std::clamp(token.rarity.value_or(0), 0, 4);
        const QString url = customEmojiUrl(c_.csBaseUrl, token.id);
        // The image side is 1.6 times the token's font size (3.4 times the text in an emoji-only
        // message); a rarity frame scales it once more.
        const double side = c_.fontPx * scale_ * tierScale(tier);
        // At a font of 15 pixels in ordinary text, tier 4 gives 24 times 1.15, or 27.6, rounded to
        // 28.
        add(image(raritySource(tier, 'i', url), qRound(side), name));
    }

    void unicodeRarity(const QString& emoji, int rarity, Flags f)
    {
        const int tier = std::clamp(rarity, 0, 4);
        if (tier == 0 || images_ >= kMaxEmojiImages) {
            // emoji checks the limit itself and counts the picture, so `images_` is not raised
            // before this call.
            this->emoji(emoji, f);
            return;
        }
        ++images_;
        // The frame of a standard emoji takes a further quarter: with a base of 24, tier 2 gives
        // 24 times 1.08 times 1.25, or 32.4, rounded to 32.
        const double side = c_.fontPx * scale_ * tierScale(tier) * 1.25;
        add(image(raritySource(tier, 'e', emoji), qRound(side), emoji));
    }

    static double tierScale(int tier)
    {
        static constexpr double scales[] = {1.0, 1.04, 1.08, 1.11, 1.15};
        return scales[std::clamp(tier, 0, 4)];
    }

    // Returns the first match, or null when the message carries no record of that type and id.
    // Callers must then fall back to a general label.
    const MentionEntity* record(MentionType type, const QString& id) const
    {
        for (const MentionEntity& m : c_.mentions)
            if (m.type() == type && m.id() == id)
                return &m;
        return nullptr;
    }

    void chip(const QString& label, quint32 labelColor, quint32 chipColor, bool addressesMe)
    {
        TextRun r;
        r.text = kThin + label + kThin;
        r.weight = 600;
        r.color = labelColor;
        // A mention that concerns the reader gets the stronger background.
        r.background = withAlpha(chipColor, addressesMe ? 0.3 : 0.16);
        add(r);
    }

    void mention(const TextNode& n)
    {
        switch (n.mention) {
        case MentionKind::Everyone:
        case MentionKind::Online:
            // Both forms are treated as addressing the reader, whoever that is.
            chip(n.mention == MentionKind::Everyone ? QStringLiteral("@everyone") : QStringLiteral("@online"), kLight,
                 kAccent, true);
            return;
        case MentionKind::Role: {
            const MentionEntity* r = record(MentionType::role, n.text);
            const bool mine = c_.selfHeldRoleIds.contains(n.text);
            quint32 colour = kAccent;
            // The OR makes the role's colour opaque, whatever its top byte held.
            if (r && r->parsedColor())
                colour = *r->parsedColor() | 0xFF000000u;
            chip(QLatin1Char('@') + (r ? r->name() : QStringLiteral("role")), mine ? kLight : colour, colour, mine);
            return;
        }
        case MentionKind::Channel: {
            const MentionEntity* r = record(MentionType::channel, n.text);
            chip(QLatin1Char('#') + (r ? r->name() : QStringLiteral("channel")), kAccent, kAccent, false);
            return;
        }
        case MentionKind::User: {
            // The inline reference of a user: the runs keep the chip and its room (an empty
            // image for the avatar, the name in the clear colour); the owner's user reference
            // draws the avatar and name on top and opens the user's card.
            const MentionEntity* r = record(MentionType::user, n.text);
            // With no current user known, no mention counts as the reader's own.
            const bool me = !c_.currentUserId.isEmpty() && c_.currentUserId == n.text;
            // The member name wins over the name in the mention record.
            QString name = c_.memberNames.value(n.text);
            if (name.isEmpty())
                name = r ? r->name() : QStringLiteral("unknown");
            // Counts this block's references and those of earlier blocks. Past the limit the
            // mention is an ordinary chip without an overlay.
            if (userRefs_->size() + userRefsBefore >= kMaxUserRefs) {
                chip(QLatin1Char('@') + name, me ? kLight : kAccent, kAccent, me);
                return;
            }
            const quint32 background = withAlpha(kAccent, me ? 0.3 : 0.16);
            TextRun room = image({}, kUserRefAvatarPx + kUserRefGapPx, QStringLiteral("@"));
            room.height = kUserRefAvatarPx;
            room.background = background;
            // The stored position is that of `room`, so `room` has to be the very next run
            // appended.
            userRefs_->append({n.text, name, me, int(runs_.size())});
            runs_.append(room);
            // Blanks in the name do not break: the reference is one piece on its line.
            TextRun shown;
            shown.text = QString(name).replace(QLatin1Char(' '), QChar(0x00A0)) + kThin;
            shown.weight = 600;
            shown.color = 0x01000000;  // drawn over by the reference, yet copied as text
            shown.background = background;
            runs_.append(shown);
            return;
        }
        }
    }

    void link(const TextNode& n, Flags f)
    {
        // The address already appears as an embed, so the link text would only repeat it.
        if (content_.suppressedUrls.contains(n.text) || content_.suppressedUrls.contains(n.href))
            return;
        // A label that hid controls, or whose host has letters beyond ASCII (look-alikes), could
        // read otherwise than where it leads: it names the host it opens, in ASCII.
        TextRun r = styled(n.text, f);
        r.href = withoutBidiControls(n.href);
        const QUrl url(r.href);
        const QString written = url.host(QUrl::FullyDecoded);
        const QString ascii = url.host(QUrl::FullyEncoded);
        const bool foreign = std::any_of(written.cbegin(), written.cend(), [](QChar c) { return c.unicode() > 0x7F; })
            || ascii.contains(QLatin1String("xn--"));
        // A text that differs from the node's has lost direction controls in styled. For a host
        // such as `bücher` the label gains `xn--bcher-kva` in brackets; an address without a host
        // gains nothing.
        if (!ascii.isEmpty() && (r.text != n.text || foreign))
            r.text += QStringLiteral(" (%1)").arg(ascii);
        r.color = kAccent;
        r.underline = true;
        add(r);
    }

    // Appends the readable text of a node and its children without styles. Mentions, custom emoji
    // and rarity emoji become a single blank each, so a hidden spoiler carries no name for them.
    static void plainOf(const TextNode& n, QString& out)
    {
        switch (n.kind) {
        case Kind::Formatted:
        case Kind::Spoiler:
            for (const TextNode& child : n.children)
                plainOf(child, out);
            return;
        case Kind::Text:
        case Kind::Escape:
        case Kind::Link:
        case Kind::EmojiRun:
        case Kind::Code:
            out += n.text;
            return;
        case Kind::Shortcode:
            out += n.href;
            return;
        default:
            out += QLatin1Char(' ');
            return;
        }
    }

    // Hidden: a box in its own colour over the plain text, so nothing can be read. Shown: the
    // styled text on a lighter box; taps on it hide it again, except on links inside it.
    void spoiler(const TextNode& n, Flags f)
    {
        // Spoilers are numbered as they are written. The number goes into the href and is what
        // `revealedSpoilers` is searched for.
        const int index = spoiler_++;
        // `spoilerOpen_` holds one index, so a spoiler inside a revealed one is drawn as a hidden
        // box.
        if (!c_.revealedSpoilers.contains(index) || spoilerOpen_ >= 0) {
            QString plain;
            plainOf(n, plain);
            TextRun r;
            r.text = kThin + plain + kThin;
            r.color = 0xFF2D2F37;
            r.background = 0xFF2D2F37;
            r.href = spoilerHref(index);
            add(r);
            return;
        }
        // From here until the reset below, styled marks the runs as part of this spoiler,
        // including the two thin spaces at its edges.
        spoilerOpen_ = index;
        add(styled(kThin, f));
        for (const TextNode& child : n.children)
            node(child, f);
        add(styled(kThin, f));
        spoilerOpen_ = -1;
    }

    const MessageRenderContext& c_;
    const RenderedContent& content_;
    double scale_;
    int images_ = 0;
    int spoiler_ = 0;
    int spoilerOpen_ = -1;
    QList<TextRun> runs_;
    QList<RenderedUserRef>* userRefs_ = nullptr;
};

// A block without nodes is blank as well; a node of another kind than text makes it count as
// content.
bool isBlank(const TextBlock& block)
{
    for (const TextNode& n : block.nodes)
        if (n.kind != Kind::Text || !n.text.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

RenderedContent renderMessageText(const QString& fullText, const MessageRenderContext& context)
{
    RenderedContent content;
    if (fullText.isEmpty())
        return content;
    // All later steps see only the shortened text, so an address beyond the cut gives no embed
    // either.
    const QString text = fullText.size() > kMaxRenderedChars ? fullText.left(kMaxRenderedChars) : fullText;
    content.emojiOnly = isEmojiOnlyMessage(text);

    // Shared by both loops, so an address written twice gives one embed. Images come before
    // videos, whatever their order in the text.
    QSet<QString> taken;
    for (auto it = imageUrlRe().globalMatch(text); it.hasNext();) {
        const QString url = it.next().captured();
        content.suppressedUrls.insert(url);
        if (!taken.contains(url)) {
            taken.insert(url);
            content.embeds.append({RenderedEmbed::Kind::Image, url, {}});
        }
    }
    for (auto it = videoUrlRe().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString url = m.captured();
        content.suppressedUrls.insert(url);
        if (!taken.contains(url)) {
            taken.insert(url);
            content.embeds.append({RenderedEmbed::Kind::Video, url, m.captured(1)});
        }
    }
    content.inviteCode = extractInviteCode(text, std::nullopt);

    const MessageText parsed = parseMessageText(text);
    RunWriter writer(context, content, content.emojiOnly);
    // A message that is a single text block keeps it even when it holds only blanks.
    const bool single = parsed.blocks.size() == 1 && !parsed.blocks.first().isCode;
    for (const TextBlock& block : parsed.blocks) {
        RenderedBlock out;
        if (block.isCode) {
            out.isCode = true;
            out.language = block.language();
            // Code does not pass through RunWriter, so direction controls are removed here.
            out.code = withoutBidiControls(block.code());
        } else {
            out.blank = !single && isBlank(block);
            if (!out.blank) {
                out.runs = writer.block(block.nodes, out.userRefs);
                // Raised after the block is written, because mention adds the size of the current
                // list itself.
                writer.userRefsBefore += int(out.userRefs.size());
            }
        }
        content.blocks.append(std::move(out));
    }
    // The line breaks next to a fence belong to the fence: a text before a code block does not
    // end in an empty line, nor does the text after one start with it.
    for (qsizetype i = 0; i < content.blocks.size(); ++i) {
        QList<TextRun>& runs = content.blocks[i].runs;
        if (runs.isEmpty())
            continue;
        // One line break goes on each side next to a fence: `a` with two breaks before a code
        // block keeps one. A picture at the edge is left alone.
        if (i > 0 && content.blocks[i - 1].isCode && runs.first().kind == TextRun::Kind::Text
            && runs.first().text.startsWith(QLatin1Char('\n')))
            runs.first().text.remove(0, 1);
        if (i + 1 < content.blocks.size() && content.blocks[i + 1].isCode && runs.last().kind == TextRun::Kind::Text
            && runs.last().text.endsWith(QLatin1Char('\n')))
            runs.last().text.chop(1);
    }
    content.spoilerCount = writer.spoilers();
    return content;
}

// Keeps the first three usable embeds in their order. Skipped ones do not use up a place: with
// five available embeds, the first two sharing an address, the first, third and fourth are
// returned.
QList<MessageEmbed> linkCardsFor(const QList<MessageEmbed>& embeds, const QSet<QString>& suppressedUrls)
{
    QList<MessageEmbed> out;
    QSet<QString> seen;
    for (const MessageEmbed& e : embeds) {
        if (out.size() >= 3)
            break;
        if (e.status() != QLatin1String("available") || suppressedUrls.contains(e.url()) || seen.contains(e.url()))
            continue;
        seen.insert(e.url());
        out.append(e);
    }
    return out;
}

// Removes the invisible characters that change the direction of text: embeddings and overrides,
// isolates, and the single marks. They could make a text read in another order than it is stored.
// link compares the result with the original to notice that some were there.
QString withoutBidiControls(const QString& text)
{
    const auto control = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
    };
    if (std::none_of(text.cbegin(), text.cend(), control))
        return text;
    QString out = text;
    out.removeIf(control);
    return out;
}

// Accepts only http and https addresses with a host, parsed strictly, so `file:` or `javascript:`
// is refused.
bool isLaunchableUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

QString displayUrl(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid())
        return url;
    // The encoded form is pure ASCII, with other characters percent-encoded and the host in its
    // `xn--` form, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(parsed.toEncoded());
}

QString displayLanguage(const QString& language)
{
    if (language.isEmpty())
        return {};
    // Only the first letter changes: `python` becomes `Python`.
    return language.left(1).toUpper() + language.mid(1);
}

// Blank blocks are left out here, so positions in the `blocks` list can differ from those in
// `content.blocks`.
QVariantMap toVariant(const RenderedContent& content)
{
    QVariantList blocks;
    for (const RenderedBlock& b : content.blocks) {
        if (b.isCode) {
            // The `runs` entry holds a RenderedBlock for text and code alike, so the coloured runs
            // are wrapped in one.
            RenderedBlock highlighted;
            highlighted.runs = highlightCode(b.code, b.language);
            blocks.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("code")},
                                      {QStringLiteral("language"), displayLanguage(b.language)},
                                      {QStringLiteral("code"), b.code},
                                      {QStringLiteral("runs"), QVariant::fromValue(highlighted)}});
        }
        else if (!b.blank) {
            QVariantList refs;
            for (const RenderedUserRef& u : b.userRefs)
                refs.append(QVariantMap{{QStringLiteral("userId"), u.userId},
                                        {QStringLiteral("name"), u.name},
                                        {QStringLiteral("addressesMe"), u.addressesMe}});
            // The block goes along whole, with the run position of each user reference; the
            // `userRefs` maps carry only id, name and whether the reader is meant.
            blocks.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("text")},
                                      {QStringLiteral("runs"), QVariant::fromValue(b)},
                                      {QStringLiteral("hasUserRefs"), !refs.isEmpty()},
                                      {QStringLiteral("userRefs"), refs}});
        }
    }
    QVariantList embeds;
    for (const RenderedEmbed& e : content.embeds)
        embeds.append(QVariantMap{
            {QStringLiteral("kind"), e.kind == RenderedEmbed::Kind::Image ? QStringLiteral("image") : QStringLiteral("video")},
            {QStringLiteral("url"), e.url},
            {QStringLiteral("videoId"), e.videoId}});
    // A missing invite code becomes an empty string, so the key is there in either case.
    return {{QStringLiteral("blocks"), blocks},
            {QStringLiteral("embeds"), embeds},
            {QStringLiteral("inviteCode"), content.inviteCode.value_or(QString())},
            {QStringLiteral("emojiOnly"), content.emojiOnly}};
}

} // namespace ch
