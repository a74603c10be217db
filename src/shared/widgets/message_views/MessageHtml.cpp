#include "shared/widgets/message_views/MessageHtml.h"

#include "shared/utils/InviteCode.h"

#include "shared/widgets/message_text/MessageText.h"

#include <QColor>
#include <QRegularExpression>
#include <QUrl>
#include <QVariantList>

namespace ch {

namespace {

using Kind = TextNode::Kind;

const QRegularExpression& imageUrlRe()
{
    static const QRegularExpression re(QStringLiteral(R"(https?://\S+\.(?:gif|jpe?g|png|webp)(?:\?\S*)?)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& videoUrlRe()
{
    static const QRegularExpression re(QStringLiteral(
        R"(https?://(?:www\.)?(?:youtube\.com/(?:watch\?(?:\S*&)?v=|shorts/)|youtu\.be/)([A-Za-z0-9_-]{11}))"));
    return re;
}

QString cssColor(const QColor& c)
{
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

struct Flags {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool underline = false;
};

class HtmlWriter {
public:
    HtmlWriter(const MessageRenderContext& context, const RenderedContent& content, bool emojiOnly)
        : c_(context), content_(content), scale_(emojiOnly ? 3.4 : 1.6)
    {
    }

    QString block(const QList<TextNode>& nodes, QList<RenderedUserRef>& userRefs)
    {
        blockImages_ = 0;
        userRefs_ = &userRefs;
        QString out;
        for (const TextNode& n : nodes)
            node(n, out);
        return out;
    }

    int spoilers() const { return spoiler_; }

private:
    void node(const TextNode& n, QString& out)
    {
        switch (n.kind) {
        case Kind::Text:
            out += escaped(n.text);
            return;
        case Kind::Escape:
            out += escaped(n.text);
            return;
        case Kind::Code:
            out += QStringLiteral("<code style=\"font-family:monospace;font-size:13px;color:#E3C16F;"
                                  "background-color:#1E1F22\">&#8201;")
                + escaped(n.text) + QStringLiteral("&#8201;</code>");
            return;
        case Kind::EmojiRun:
            emojiSpan(n.text, out);
            return;
        case Kind::Shortcode:
            emojiSpan(n.href, out);
            return;
        case Kind::CustomEmoji:
            customEmoji(n.emoji, out);
            return;
        case Kind::UnicodeRarity:
            unicodeRarity(n.text, n.rarity, out);
            return;
        case Kind::Mention:
            mention(n, out);
            return;
        case Kind::Link:
            link(n, out);
            return;
        case Kind::Formatted: {
            QString inner;
            for (const TextNode& child : n.children)
                node(child, inner);
            const QString& m = n.marker;
            if (m == QLatin1String("***"))
                inner = QStringLiteral("<b><i>") + inner + QStringLiteral("</i></b>");
            else if (m == QLatin1String("**"))
                inner = QStringLiteral("<b>") + inner + QStringLiteral("</b>");
            else if (m == QLatin1String("__"))
                inner = QStringLiteral("<u>") + inner + QStringLiteral("</u>");
            else if (m == QLatin1String("~~"))
                inner = QStringLiteral("<s>") + inner + QStringLiteral("</s>");
            else
                inner = QStringLiteral("<i>") + inner + QStringLiteral("</i>");
            out += inner;
            return;
        }
        case Kind::Spoiler:
            spoiler(n, out);
            return;
        }
    }

    // An emoji as a picture of its glyph, drawn once per emoji and size off the GUI thread and
    // kept in the image cache: colour emoji fonts hold their glyphs as PNGs, which the text
    // layout would decode again for every message that shows them.
    void emojiSpan(const QString& emoji, QString& out)
    {
        const int side = qRound(c_.fontPx * scale_);
        if (images_ >= kMaxEmojiImages) {
            out += QStringLiteral("<span style=\"font-size:%1px\">").arg(side) + escaped(emoji) + QStringLiteral("</span>");
            return;
        }
        ++images_;
        ++blockImages_;
        out += QStringLiteral("<img src=\"image://rarity/0/g/%1\" width=\"%2\" height=\"%2\" alt=\"%3\" "
                              "style=\"vertical-align:middle\">")
                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(emoji)), QString::number(side), escaped(emoji));
    }

    void customEmoji(const CustomEmojiToken& token, QString& out)
    {
        if (c_.csBaseUrl.isEmpty() || images_ >= kMaxEmojiImages) {
            out += escaped(QLatin1Char(':') + token.name + QLatin1Char(':'));
            return;
        }
        ++images_;
        ++blockImages_;
        const int tier = std::clamp(token.rarity.value_or(0), 0, 4);
        const QString url = customEmojiUrl(c_.csBaseUrl, token.id);
        // The image side is 1.6 times the token's font size (3.4 times the text in an emoji-only
        // message); a rarity frame scales it once more.
        const double side = c_.fontPx * (scale_ / 1.6) * 1.6 * tierScale(tier);
        const QString src = tier == 0 ? url
                                      : QStringLiteral("image://rarity/%1/i/").arg(tier)
                                            + QString::fromLatin1(QUrl::toPercentEncoding(url));
        // One arg() call: the address holds "%" escapes that a later arg() would fill in.
        out += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\" alt=\"%3\">")
                   .arg(escaped(src), QString::number(qRound(side)),
                        escaped(QLatin1Char(':') + token.name + QLatin1Char(':')));
    }

    void unicodeRarity(const QString& emoji, int rarity, QString& out)
    {
        const int tier = std::clamp(rarity, 0, 4);
        if (tier == 0 || images_ >= kMaxEmojiImages) {
            emojiSpan(emoji, out);
            return;
        }
        ++images_;
        ++blockImages_;
        const double side = c_.fontPx * scale_ * tierScale(tier) * 1.25;
        out += QStringLiteral("<img src=\"image://rarity/%1/e/%2\" width=\"%3\" height=\"%3\">")
                   .arg(QString::number(tier), QString::fromLatin1(QUrl::toPercentEncoding(emoji)),
                        QString::number(qRound(side)));
    }

    static double tierScale(int tier)
    {
        static constexpr double scales[] = {1.0, 1.04, 1.08, 1.11, 1.15};
        return scales[std::clamp(tier, 0, 4)];
    }

    const MentionEntity* record(MentionType type, const QString& id) const
    {
        for (const MentionEntity& m : c_.mentions)
            if (m.type() == type && m.id() == id)
                return &m;
        return nullptr;
    }

    void chip(const QString& label, const QColor& labelColor, QColor chipColor, bool addressesMe, const QString& href,
              QString& out)
    {
        chipColor.setAlphaF(addressesMe ? 0.3 : 0.16);
        QString inner = QStringLiteral("<span style=\"background-color:%1;color:%2;font-weight:600\">&#8201;")
                            .arg(cssColor(chipColor), cssColor(labelColor))
            + escaped(label) + QStringLiteral("&#8201;</span>");
        if (!href.isEmpty())
            inner = QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">").arg(escaped(href)) + inner
                + QStringLiteral("</a>");
        out += inner;
    }

    void mention(const TextNode& n, QString& out)
    {
        static const QColor accent(0xFF7C4DFF);
        static const QColor light(0xFFDCDDDE);
        switch (n.mention) {
        case MentionKind::Everyone:
        case MentionKind::Online:
            chip(n.mention == MentionKind::Everyone ? QStringLiteral("@everyone") : QStringLiteral("@online"), light,
                 accent, true, {}, out);
            return;
        case MentionKind::Role: {
            const MentionEntity* r = record(MentionType::role, n.text);
            const bool mine = c_.selfHeldRoleIds.contains(n.text);
            QColor colour = accent;
            if (r && r->parsedColor())
                colour = QColor::fromRgba(*r->parsedColor() | 0xFF000000u);
            chip(QLatin1Char('@') + (r ? r->name() : QStringLiteral("role")), mine ? light : colour, colour, mine, {},
                 out);
            return;
        }
        case MentionKind::Channel: {
            const MentionEntity* r = record(MentionType::channel, n.text);
            chip(QLatin1Char('#') + (r ? r->name() : QStringLiteral("channel")), accent, accent, false, {}, out);
            return;
        }
        case MentionKind::User: {
            // The inline reference of a user: the markup keeps the chip and its room (an empty
            // image for the avatar, the name in the clear colour); the owner's user reference
            // draws the avatar and name on top and opens the user's card.
            const MentionEntity* r = record(MentionType::user, n.text);
            const bool me = !c_.currentUserId.isEmpty() && c_.currentUserId == n.text;
            QString name = c_.memberNames.value(n.text);
            if (name.isEmpty())
                name = r ? r->name() : QStringLiteral("unknown");
            if (userRefs_->size() + userRefsBefore_ >= kMaxUserRefs) {
                chip(QLatin1Char('@') + name, me ? light : accent, accent, me, {}, out);
                return;
            }
            userRefs_->append({n.text, name, me, blockImages_++});
            QColor chipColor = accent;
            chipColor.setAlphaF(me ? 0.3 : 0.16);
            // Blanks in the name do not break: the reference is one piece on its line.
            QString shown = escaped(name);
            shown.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
            out += QStringLiteral("<span style=\"background-color:%1;color:transparent;font-weight:600\">&#8201;"
                                  "<img src=\"image://rarity/0/space\" width=\"%2\" height=\"%3\">%4&#8201;</span>")
                       .arg(cssColor(chipColor), QString::number(kUserRefAvatarPx + kUserRefGapPx),
                            QString::number(kUserRefAvatarPx), shown);
            return;
        }
        }
    }

    void link(const TextNode& n, QString& out)
    {
        if (content_.suppressedUrls.contains(n.text) || content_.suppressedUrls.contains(n.href))
            return;
        out += QStringLiteral("<a href=\"%1\" style=\"color:#7C4DFF;text-decoration:underline\">").arg(escaped(n.href))
            + escaped(n.text) + QStringLiteral("</a>");
    }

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

    void spoiler(const TextNode& n, QString& out)
    {
        const int index = spoiler_++;
        if (!c_.revealedSpoilers.contains(index)) {
            QString plain;
            plainOf(n, plain);
            out += QStringLiteral("<a href=\"spoiler:%1\" style=\"text-decoration:none\"><span style=\"color:#2D2F37;"
                                  "background-color:#2D2F37\">&#8201;")
                       .arg(index)
                + escaped(plain) + QStringLiteral("&#8201;</span></a>");
            return;
        }
        QString inner;
        for (const TextNode& child : n.children)
            node(child, inner);
        inner = QStringLiteral("<span style=\"background-color:#3A3D47;color:#DCDDDE\">&#8201;") + inner
            + QStringLiteral("&#8201;</span>");
        // A tap hides it again, unless links inside it take the taps.
        if (!inner.contains(QLatin1String("<a ")))
            inner = QStringLiteral("<a href=\"spoiler:%1\" style=\"text-decoration:none;color:#DCDDDE\">").arg(index)
                + inner + QStringLiteral("</a>");
        out += inner;
    }

    const MessageRenderContext& c_;
    const RenderedContent& content_;
    double scale_;
    int images_ = 0;
    int blockImages_ = 0;
    int spoiler_ = 0;
    QList<RenderedUserRef>* userRefs_ = nullptr;

public:
    int userRefsBefore_ = 0;  // references of the message's earlier blocks
};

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
    const QString text = fullText.size() > kMaxRenderedChars ? fullText.left(kMaxRenderedChars) : fullText;
    content.emojiOnly = isEmojiOnlyMessage(text);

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
    HtmlWriter writer(context, content, content.emojiOnly);
    const bool single = parsed.blocks.size() == 1 && !parsed.blocks.first().isCode;
    for (const TextBlock& block : parsed.blocks) {
        RenderedBlock out;
        if (block.isCode) {
            out.isCode = true;
            out.language = block.language();
            out.code = block.code();
        } else {
            out.blank = !single && isBlank(block);
            if (!out.blank) {
                out.html = writer.block(block.nodes, out.userRefs);
                writer.userRefsBefore_ += int(out.userRefs.size());
            }
        }
        content.blocks.append(std::move(out));
    }
    content.spoilerCount = writer.spoilers();
    return content;
}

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
    return QString::fromLatin1(parsed.toEncoded());
}

QString displayLanguage(const QString& language)
{
    if (language.isEmpty())
        return {};
    return language.left(1).toUpper() + language.mid(1);
}

QVariantMap toVariant(const RenderedContent& content)
{
    QVariantList blocks;
    for (const RenderedBlock& b : content.blocks) {
        if (b.isCode)
            blocks.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("code")},
                                      {QStringLiteral("language"), displayLanguage(b.language)},
                                      {QStringLiteral("code"), b.code},
                                      {QStringLiteral("html"), highlightCode(b.code, b.language)}});
        else if (!b.blank) {
            QVariantList refs;
            for (const RenderedUserRef& u : b.userRefs)
                refs.append(QVariantMap{{QStringLiteral("userId"), u.userId},
                                        {QStringLiteral("name"), u.name},
                                        {QStringLiteral("addressesMe"), u.addressesMe},
                                        {QStringLiteral("imageIndex"), u.imageIndex}});
            blocks.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("text")},
                                      {QStringLiteral("html"), b.html},
                                      {QStringLiteral("userRefs"), refs}});
        }
    }
    QVariantList embeds;
    for (const RenderedEmbed& e : content.embeds)
        embeds.append(QVariantMap{
            {QStringLiteral("kind"), e.kind == RenderedEmbed::Kind::Image ? QStringLiteral("image") : QStringLiteral("video")},
            {QStringLiteral("url"), e.url},
            {QStringLiteral("videoId"), e.videoId}});
    return {{QStringLiteral("blocks"), blocks},
            {QStringLiteral("embeds"), embeds},
            {QStringLiteral("inviteCode"), content.inviteCode.value_or(QString())},
            {QStringLiteral("emojiOnly"), content.emojiOnly}};
}

} // namespace ch
