/*
 * Exposes the message renderer and the small text, link and attachment helpers to QML as values it
 * can read. Data comes in as variants and maps, is turned into the renderer's C++ types, and goes
 * back as variants, maps or lists. The object keeps no state of its own between calls, so each
 * result depends on the arguments alone. The one lasting effect on the engine is the "rarity"
 * image provider, which has to be registered before a rendered text with framed emoji is shown.
 */
#include "shared/widgets/message_views/MessageViews.h"

#include "shared/widgets/message_text/EmojiTokens.h"
#include "shared/widgets/message_views/AttachmentFormat.h"
#include "shared/widgets/message_views/MessageHtml.h"
#include "shared/widgets/message_views/RarityImageProvider.h"

#include <QQmlEngine>

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonObject>
#include <QUrl>

namespace ch {

namespace {

// Wraps each number in a QVariant, keeping the order, because QML reads a QVariantList as a plain
// array.
QVariantList toList(const QList<double>& values)
{
    QVariantList out;
    out.reserve(values.size());
    for (double v : values)
        out.append(v);
    return out;
}

} // namespace

MessageViews* MessageViews::create(QQmlEngine* engine, QJSEngine*)
{
    installImageProviders(engine);
    return new MessageViews;
}

void MessageViews::installImageProviders(QQmlEngine* engine)
{
    // The engine takes ownership of the provider. The lookup makes repeated calls harmless:
    // create, render and RenderedMessage all come through here, and only the first one adds a
    // provider. A null engine is ignored.
    if (engine && !engine->imageProvider(QStringLiteral("rarity")))
        engine->addImageProvider(QStringLiteral("rarity"), new RarityImageProvider);
}

QVariantMap MessageViews::render(const QString& text, const QVariantMap& context) const
{
    installImageProviders(qmlEngine(this));
    MessageRenderContext c;
    c.csBaseUrl = context.value(QStringLiteral("csBaseUrl")).toString();
    c.currentUserId = context.value(QStringLiteral("currentUserId")).toString();
    c.serverId = context.value(QStringLiteral("serverId")).toString();
    // Overwritten only when the key is present: a missing key would read as 0 and replace the
    // default size of the context.
    if (context.contains(QStringLiteral("fontPx")))
        c.fontPx = context.value(QStringLiteral("fontPx")).toDouble();
    for (const QVariant& m : context.value(QStringLiteral("mentions")).toList())
        c.mentions.append(MentionEntity::fromJson(QJsonObject::fromVariantMap(m.toMap())));
    for (const QVariant& r : context.value(QStringLiteral("selfHeldRoleIds")).toList())
        c.selfHeldRoleIds.insert(r.toString());
    const QVariant names = context.value(QStringLiteral("memberNames"));
    // A MemberNames value is taken over as it is, which spares converting each entry. The slower
    // path below serves a plain QML object, whose values are turned into strings one by one.
    if (names.metaType() == QMetaType::fromType<MemberNames>()) {
        c.memberNames = names.value<MemberNames>().names;
    } else {
        const QVariantMap map = names.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            c.memberNames.insert(it.key(), it.value().toString());
    }
    for (const QVariant& s : context.value(QStringLiteral("revealedSpoilers")).toList())
        c.revealedSpoilers.insert(s.toInt());
    return toVariant(renderMessageText(text, c));
}

QVariant MessageViews::authorLine(const QString& name, bool own, const QString& time) const
{
    RenderedBlock line;
    TextRun shownName;
    shownName.text = name;
    shownName.pixelSize = 12;
    shownName.weight = 600;
    shownName.color = own ? 0xFF7C4DFF : 0xFFDCDDDE;
    TextRun gap;
    gap.text = QStringLiteral(" ");
    gap.pixelSize = 10;
    // The space is there as text, while its width is set to 8 apart from the font, so the distance
    // to the time does not follow the glyph of a space.
    gap.blankWidth = 8;
    TextRun shownTime;
    shownTime.text = time;
    shownTime.pixelSize = 10;
    shownTime.color = 0xFF72767D;
    line.runs = {shownName, gap, shownTime};
    return QVariant::fromValue(line);
}

// Decides on reduced copies of the embeds, holding just id, address and status, and then returns
// the caller's own maps, so that title, description and the other fields survive. The text is
// rendered with a default context, since only its suppressed addresses are used here.
QVariantList MessageViews::linkCards(const QString& text, const QVariantList& embeds) const
{
    QList<MessageEmbed> list;
    for (const QVariant& e : embeds) {
        const QVariantMap m = e.toMap();
        list.append(MessageEmbed::fromJson(QJsonObject{
            {QStringLiteral("embed_id"), m.value(QStringLiteral("embedId")).toString()},
            {QStringLiteral("url"), m.value(QStringLiteral("url")).toString()},
            {QStringLiteral("status"), m.value(QStringLiteral("status")).toString()}}));
    }
    const RenderedContent content = renderMessageText(text, {});
    const QList<MessageEmbed> cards = linkCardsFor(list, content.suppressedUrls);
    QVariantList out;
    // Matches cards back to their maps by embedId, which therefore has to be distinct within a
    // message. The outer loop runs over the input, so the result keeps the order of `embeds`.
    for (const QVariant& e : embeds)
        for (const MessageEmbed& card : cards)
            if (card.embedId() == e.toMap().value(QStringLiteral("embedId")).toString())
                out.append(e);
    return out;
}

bool MessageViews::openLink(const QString& url) const
{
    // The check has to come before openUrl, which would pass other schemes on to whatever program
    // the desktop has registered for them. Strict parsing keeps Qt from repairing a malformed
    // address into a different one.
    if (!isLaunchableUrl(url))
        return false;
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

bool MessageViews::isLaunchable(const QString& url) const
{
    return isLaunchableUrl(url);
}

QString MessageViews::displayUrl(const QString& url) const
{
    // The ch:: is needed: without it the name finds this method, which would call itself. The same
    // holds for voiceBars and audioBars.
    return ch::displayUrl(url);
}

QVariantMap MessageViews::fileType(const QString& mimeType, const QString& filename) const
{
    // Indexed by the numeric value of info.glyph, so the order must match that enum: value 1 gives
    // "archive". A new enum value needs its name at the same position.
    static const char* glyphs[] = {"document", "archive", "spreadsheet", "presentation", "code", "executable",
                                   "mobileApp", "diskImage", "binary", "audio", "file"};
    const FileTypeInfo info = fileTypeInfo(mimeType, filename);
    return {{QStringLiteral("glyph"), QString::fromLatin1(glyphs[int(info.glyph)])},
            {QStringLiteral("color"), info.color},
            {QStringLiteral("label"), info.label},
            {QStringLiteral("badge"), badgeLabel(info.label)}};
}

QString MessageViews::sizeText(qint64 bytes) const
{
    return attachmentSizeText(bytes);
}

QString MessageViews::nameText(const QString& name) const
{
    return attachmentNameText(name);
}

QString MessageViews::voiceTime(qint64 ms) const
{
    return voiceTimeText(std::chrono::milliseconds(ms));
}

QString MessageViews::audioTime(qint64 ms) const
{
    return audioTimeText(std::chrono::milliseconds(ms));
}

QVariantList MessageViews::voiceBars(const QVariantList& peaks) const
{
    QList<qint64> values;
    for (const QVariant& p : peaks)
        values.append(p.toLongLong());
    return toList(ch::voiceBars(values));
}

QVariantList MessageViews::audioBars(const QString& seed) const
{
    return toList(ch::audioBars(seed));
}

void MessageViews::copyText(const QString& text) const
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString MessageViews::withShortcodes(const QString& text) const
{
    return applyEmojiShortcodes(text);
}

} // namespace ch
