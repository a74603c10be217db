/*
 * Turns a message's properties into the pieces its view shows: the first text, the remaining text
 * and code blocks, media embeds, an invite code and link cards. The work is done on demand in
 * ready(), which caches one result and redoes it only when the inputs are marked stale. Nothing is
 * rendered until the component is complete.
 */
#include "shared/widgets/message_views/RenderedMessage.h"

#include "shared/widgets/message_views/MessageViews.h"

#include <QJsonObject>
#include <QQmlEngine>

namespace ch {

namespace {

// Keeps the order of the block's references, as maps whose keys QML reads by name.
QVariantList userRefsOf(const RenderedBlock& block)
{
    QVariantList refs;
    for (const RenderedUserRef& u : block.userRefs)
        refs.append(QVariantMap{{QStringLiteral("userId"), u.userId},
                                {QStringLiteral("name"), u.name},
                                {QStringLiteral("addressesMe"), u.addressesMe}});
    return refs;
}

// The previews among `embeds` that linkCardsFor keeps, as the view was given them.
QVariantList linkCardsOf(const QVariantList& embeds, const QSet<QString>& suppressedUrls)
{
    // The filter needs only id, address and status. The full maps are picked out again by embedId
    // below, so the view still gets title, image and the rest, in the order it supplied them.
    QList<MessageEmbed> list;
    for (const QVariant& e : embeds) {
        const QVariantMap m = e.toMap();
        list.append(MessageEmbed::fromJson(QJsonObject{
            {QStringLiteral("embed_id"), m.value(QStringLiteral("embedId")).toString()},
            {QStringLiteral("url"), m.value(QStringLiteral("url")).toString()},
            {QStringLiteral("status"), m.value(QStringLiteral("status")).toString()}}));
    }
    const QList<MessageEmbed> cards = linkCardsFor(list, suppressedUrls);
    QVariantList out;
    for (const QVariant& e : embeds)
        for (const MessageEmbed& card : cards)
            if (card.embedId() == e.toMap().value(QStringLiteral("embedId")).toString())
                out.append(e);
    return out;
}

} // namespace

void RenderedMessage::componentComplete()
{
    complete_ = true;
    // Custom emoji with rarity frames load through the engine's image provider.
    MessageViews::installImageProviders(qmlEngine(this));
    // Bindings read before this point got the empty result, so they have to be told to read again.
    emit renderedChanged();
}

const RenderedMessage::Shown& RenderedMessage::ready() const
{
    // Until completion this hands out the empty result, so that setting the properties one by one
    // does not render the text each time. The returned reference stays in place, but its content
    // is replaced by the next render.
    if (!complete_ || !stale_)
        return shown_;
    stale_ = false;

    MessageRenderContext c;
    c.csBaseUrl = csBaseUrl_;
    c.currentUserId = currentUserId_;
    c.serverId = serverId_;
    c.fontPx = fontPx_;
    for (const QVariant& m : mentions_)
        c.mentions.append(MentionEntity::fromJson(QJsonObject::fromVariantMap(m.toMap())));
    c.selfHeldRoleIds = QSet<QString>(selfHeldRoleIds_.cbegin(), selfHeldRoleIds_.cend());
    for (auto it = memberNames_.cbegin(); it != memberNames_.cend(); ++it)
        c.memberNames.insert(it.key(), it.value().toString());
    for (const QVariant& s : revealedSpoilers_)
        c.revealedSpoilers.insert(s.toInt());
    const RenderedContent content = renderMessageText(text_, c);

    Shown s;
    // The first visible block becomes the lead only if it is text. Text, code, text gives a lead
    // and two entries in `rest`; code, text gives no lead and both in `rest`, which keeps the
    // order on screen.
    for (const RenderedBlock& b : content.blocks) {
        if (b.isCode) {
            // The highlighted runs are wrapped in a block so that `runs` has the same type for
            // code and for text.
            RenderedBlock highlighted;
            highlighted.runs = highlightCode(b.code, b.language);
            s.rest.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("code")},
                                      {QStringLiteral("language"), displayLanguage(b.language)},
                                      {QStringLiteral("code"), b.code},
                                      {QStringLiteral("runs"), QVariant::fromValue(highlighted)}});
        } else if (b.blank) {
            // Skipped before the lead is chosen, so an empty block at the start does not take its
            // place.
            continue;
        } else if (s.rest.isEmpty() && !s.leadRuns.isValid()) {
            s.leadRuns = QVariant::fromValue(b);
            s.leadUserRefs = userRefsOf(b);
        } else {
            s.rest.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("text")},
                                      {QStringLiteral("runs"), QVariant::fromValue(b)},
                                      {QStringLiteral("userRefs"), userRefsOf(b)}});
        }
    }
    for (const RenderedEmbed& e : content.embeds)
        s.mediaEmbeds.append(QVariantMap{
            {QStringLiteral("kind"), e.kind == RenderedEmbed::Kind::Image ? QStringLiteral("image") : QStringLiteral("video")},
            {QStringLiteral("url"), e.url},
            {QStringLiteral("videoId"), e.videoId}});
    // An empty string stands for no invite.
    s.inviteCode = content.inviteCode.value_or(QString());
    if (linkPreviewsEnabled_ && !embeds_.isEmpty())
        s.linkCards = linkCardsOf(embeds_, content.suppressedUrls);
    // Stored only once it is fully built, replacing the previous result as a whole, so nothing of
    // an earlier text is left behind.
    shown_ = std::move(s);
    return shown_;
}

} // namespace ch
