/*
 * Holds a composer's text in a QTextDocument where custom emoji and mentions are single
 * placeholder characters, their data kept in the character format and drawn by ObjectPainter. The
 * inserting methods return the new caret position. Wire text comes in through setWireText, which
 * turns mentions into chips, and leaves through toSendText, which turns placeholders into tokens
 * and known shortcodes into emoji. Mentions must be registered before they are inserted, since
 * label and colour are written into the format at that moment. Emoji images load in the background
 * and then repaint the document.
 */
#include "features/chat/EmojiTextEditingController.h"

#include "core/api/MediaFetch.h"

#include "shared/widgets/message_text/EmojiTokens.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextObjectInterface>

namespace ch {

namespace {

constexpr int kObjectType = QTextFormat::UserObject + 7;
enum Property {
    Kind = QTextFormat::UserProperty + 1,
    EmojiId,
    EmojiName,
    EmojiServer,
    ImageUrl,
    Token,
    Label,
    ChipColor,
};
enum ObjectKind { EmojiObject = 1, MentionObject = 2 };

constexpr QRgb kAccent = 0xFF7C4DFF;

// Decoded emoji images by address, shared by every composer of the process.
QHash<QString, QImage>& imageCache()
{
    // A null image under an address marks a load that is still running; fetchImage puts it there,
    // and drawObject draws the emoji's name meanwhile.
    static QHash<QString, QImage> cache;
    return cache;
}

// The pixel size the objects are scaled to: the one in the format if present, else that of the
// document's font. QFontInfo also gives a size for a font set in points, where QFont::pixelSize()
// is -1.
qreal fontPixels(const QTextDocument* doc, const QTextFormat& format)
{
    QFont font = doc->defaultFont();
    if (format.hasProperty(QTextFormat::FontPixelSize))
        font.setPixelSize(format.intProperty(QTextFormat::FontPixelSize));
    const int px = QFontInfo(font).pixelSize();
    return px > 0 ? px : 14;
}

QFont chipFont(const QTextDocument* doc, const QTextFormat& format)
{
    QFont font = doc->defaultFont();
    font.setPixelSize(int(fontPixels(doc, format)));
    font.setWeight(QFont::DemiBold);
    return font;
}

// Draws the placeholders and chips of the composer's document.
class ObjectPainter final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    // An emoji takes a square of 1.4 times the text size, 28 by 28 at 20 px. A chip is as wide as
    // its label plus 8, and is measured with the same font drawObject uses, or the label would not
    // match its chip.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        const qreal px = fontPixels(doc, format);
        if (format.intProperty(Kind) == EmojiObject)
            return {px * 1.4, px * 1.4};
        const QFontMetricsF metrics(chipFont(doc, format));
        return {metrics.horizontalAdvance(format.stringProperty(Label)) + 8, metrics.height() + 2};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (format.intProperty(Kind) == EmojiObject) {
            const QImage image = imageCache().value(format.stringProperty(ImageUrl));
            if (!image.isNull()) {
                const QSizeF fitted = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                const QRectF target(rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
                painter->drawImage(target, image);
            } else {
                // Until the image is there the emoji's name stands in, at three quarters of the
                // text size but at least 6 px. It may run past the square, whose size does not
                // depend on the image, so nothing moves when the image comes.
                QFont font = doc->defaultFont();
                font.setPixelSize(std::max(6, int(fontPixels(doc, format) * 0.75)));
                painter->setFont(font);
                painter->setPen(QColor(0xB9, 0xBB, 0xBE));
                painter->drawText(rect, Qt::AlignCenter | Qt::TextDontClip,
                                  QLatin1Char(':') + format.stringProperty(EmojiName) + QLatin1Char(':'));
            }
        } else {
            const QColor color = format.colorProperty(ChipColor);
            QColor fill = color;
            fill.setAlphaF(0.16f);
            QPainterPath path;
            path.addRoundedRect(rect.adjusted(0, 1, 0, -1), 8, 8);
            painter->fillPath(path, fill);
            painter->setFont(chipFont(doc, format));
            painter->setPen(color);
            painter->drawText(rect, Qt::AlignCenter, format.stringProperty(Label));
        }
        painter->restore();
    }
};

} // namespace

EmojiTextEditingController::EmojiTextEditingController(QObject* parent)
    : QObject(parent), ownDocument_(std::make_unique<QTextDocument>())
{
    useDocument(ownDocument_.get());
}

EmojiTextEditingController::~EmojiTextEditingController() = default;

void EmojiTextEditingController::setTextDocument(QQuickTextDocument* document)
{
    if (document == quickDocument_)
        return;
    quickDocument_ = document;
    useDocument(document ? document->textDocument() : ownDocument_.get());
    emit textDocumentChanged();
}

// Moves the controller to another document. The old connection goes first, or edits to the
// document left behind would still emit textChanged. The painter is a child of the document and
// registered with its layout, so a new document needs its own.
void EmojiTextEditingController::useDocument(QTextDocument* document)
{
    disconnect(contentsConnection_);
    document_ = document;
    auto* painter = new ObjectPainter(document);
    document->documentLayout()->registerHandler(kObjectType, painter);
    contentsConnection_ = connect(document, &QTextDocument::contentsChanged, this, &EmojiTextEditingController::textChanged);
}

void EmojiTextEditingController::updateConfig(const QString& emojiBaseUrl, const QList<CustomEmoji>& emoji)
{
    emojiBaseUrl_ = emojiBaseUrl;
    emoji_ = emoji;
    nameMap_.clear();
    // Keys are lower case, so flushPlain finds a shortcode whatever its case; of two names that
    // differ only in case, the later one stays.
    for (const CustomEmoji& e : emoji)
        nameMap_.insert(e.name().toLower(), e);
    emit configChanged();
}

void EmojiTextEditingController::updateConfigFrom(const QString& emojiBaseUrl, const QVariant& emoji)
{
    updateConfig(emojiBaseUrl, emoji.value<QList<CustomEmoji>>());
}

QString EmojiTextEditingController::displayText() const
{
    return document_->toPlainText();
}

// Walks the formats in document order. Mentions are passed over; a placeholder without an object
// format of this controller is listed as an emoji named ?, so that it keeps its place in the list.
QList<CustomEmoji> EmojiTextEditingController::emojiList() const
{
    QList<CustomEmoji> out;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool emoji = format.objectType() == kObjectType && format.intProperty(Kind) == EmojiObject;
            const bool mention = format.objectType() == kObjectType && format.intProperty(Kind) == MentionObject;
            // Counted by character, since neighbours with the same format share a fragment: the
            // same emoji twice in a row is one fragment with two placeholders.
            for (QChar c : fragment.text()) {
                if (c != QChar(placeholder) || mention)
                    continue;
                if (emoji)
                    out.append(CustomEmoji(format.stringProperty(EmojiId), format.stringProperty(EmojiServer),
                                           format.stringProperty(EmojiName), false, {}, {}, QStringLiteral("ready"),
                                           std::nullopt, std::nullopt));
                else
                    out.append(CustomEmoji({}, {}, QStringLiteral("?"), false, {}, {}, QStringLiteral("ready"),
                                           std::nullopt, std::nullopt));
            }
        }
    return out;
}

QTextCharFormat EmojiTextEditingController::emojiFormat(const CustomEmoji& emoji) const
{
    QTextCharFormat format;
    format.setObjectType(kObjectType);
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    format.setProperty(Kind, int(EmojiObject));
    format.setProperty(EmojiId, emoji.emojiId());
    format.setProperty(EmojiName, emoji.name());
    format.setProperty(EmojiServer, emoji.serverId());
    const QString url = emoji.url() && !emoji.url()->isEmpty() ? *emoji.url() : customEmojiUrl(emojiBaseUrl_, emoji.emojiId());
    format.setProperty(ImageUrl, url);
    return format;
}

QTextCharFormat EmojiTextEditingController::mentionFormat(const QString& token) const
{
    QTextCharFormat format;
    format.setObjectType(kObjectType);
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    format.setProperty(Kind, int(MentionObject));
    format.setProperty(Token, token);
    format.setProperty(Label, mentionLabel(token));
    QColor color = QColor::fromRgba(kAccent);
    const MentionRef ref = mentions_.value(token);
    // Only roles take a colour, and 0 counts as none, which leaves the accent. The mask keeps the
    // lower 24 bits and alpha is set to full, so 0x00FF00 becomes 0xFF00FF00.
    if (token.startsWith(QLatin1String("@&")) && ref.color && *ref.color != 0)
        color = QColor::fromRgb(QRgb(0xFF000000u | (quint32(*ref.color) & 0xFFFFFFu)));
    format.setProperty(ChipColor, color);
    return format;
}

QString EmojiTextEditingController::mentionLabel(const QString& token) const
{
    if (token == QLatin1String("@everyone") || token == QLatin1String("@online"))
        return token;
    const MentionRef ref = mentions_.value(token);
    if (ref.displayName && !ref.displayName->isEmpty())
        return QLatin1Char('@') + *ref.displayName;
    return token.startsWith(QLatin1String("@&")) ? QStringLiteral("@role") : QStringLiteral("@unknown");
}

namespace {
// characterCount() includes the closing paragraph mark, so abc counts 4 and its last caret
// position is 3. Negative positions become 0.
int clampTo(int value, const QTextDocument* doc)
{
    return std::clamp(value, 0, std::max(0, doc->characterCount() - 1));
}
} // namespace

// Puts the emoji at the caret in place of what was typed from colonIdx on. In "hi :sm" with the
// caret at 6 and the colon at 3, three characters go and the returned caret is 4. A negative
// colonIdx replaces nothing.
int EmojiTextEditingController::insertEmoji(const CustomEmoji& emoji, int cursor, int colonIdx)
{
    const int caret = clampTo(cursor, document_);
    const int start = colonIdx >= 0 ? std::min(colonIdx, caret) : caret;
    QTextCursor edit(document_);
    edit.beginEditBlock();
    edit.setPosition(start);
    edit.setPosition(caret, QTextCursor::KeepAnchor);
    edit.insertText(QString(QChar(placeholder)), emojiFormat(emoji));
    // What is typed after it is ordinary text again.
    edit.setCharFormat(QTextCharFormat());
    edit.endEditBlock();
    fetchImage(emojiFormat(emoji).stringProperty(ImageUrl));
    return start + 1;
}

int EmojiTextEditingController::insertEmojiById(const QString& emojiId, int cursor, int colonIdx)
{
    for (const CustomEmoji& e : std::as_const(emoji_))
        if (e.emojiId() == emojiId)
            return insertEmoji(e, cursor, colonIdx);
    return -1;
}

int EmojiTextEditingController::insertMention(int start, int cursor, const QString& token, const QString& label, qint64 color)
{
    // Registered first, because mentionFormat looks up label and colour by token. A negative
    // colour stands for none.
    registerMention(token, MentionRef{label, color >= 0 ? std::optional<qint64>(color) : std::nullopt});
    const int caret = clampTo(cursor, document_);
    const int from = std::clamp(start, 0, caret);
    QTextCursor edit(document_);
    edit.beginEditBlock();
    edit.setPosition(from);
    edit.setPosition(caret, QTextCursor::KeepAnchor);
    edit.insertText(QString(QChar(placeholder)), mentionFormat(token));
    edit.insertText(QStringLiteral(" "), QTextCharFormat());
    edit.endEditBlock();
    return from + 2;
}

// How much of the text fits without splitting what the reader sees as one character. With two
// letters before an emoji of two UTF-16 units, room for 3 gives 2, since position 3 lies inside
// the emoji.
qsizetype fittingLength(const QString& text, qsizetype room)
{
    if (room <= 0)
        return 0;
    if (text.size() <= room)
        return text.size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(int(room));
    if (graphemes.isAtBoundary())
        return room;
    const qsizetype before = graphemes.toPreviousBoundary();
    return before < 0 ? 0 : before;
}

// Pastes over the range from start to cursor and reports the caret and how many units were left
// out. Of 8 characters with 2 selected, 6 stay; a limit of 10 then leaves room for 4, so of a text
// of 7 the first 4 go in and left is 3.
QVariantMap EmojiTextEditingController::pasteWithin(int start, int cursor, int maxLength, bool selection)
{
    const int caret = clampTo(cursor, document_);
    const int from = std::clamp(start, 0, caret);
    QString text;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        text = clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
    // The input holds plain text on one kind of line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype kept = document_->characterCount() - 1 - (caret - from);
    const qsizetype fits = fittingLength(text, qsizetype(maxLength) - kept);
    // When nothing fits, or the clipboard holds no text, the selection stays as it is instead of
    // being deleted.
    const int at = fits == 0 ? caret : replaceText(from, caret, text.left(fits));
    return {{QStringLiteral("caret"), at}, {QStringLiteral("left"), text.size() - fits}};
}

// Shortens the text to maxLength. With abcdefgh, the caret at 4 and a limit of 5, the excess is 3:
// bcd goes, aefgh remains and the caret is 1. With the caret at 2, ab goes first and then h from
// the end, which leaves cdefg and the caret at 0.
int EmojiTextEditingController::cutTo(int maxLength, int cursor)
{
    const int caret = clampTo(cursor, document_);
    const QString text = document_->toPlainText();
    const qsizetype excess = text.size() - std::max(0, maxLength);
    if (excess <= 0)
        return caret;
    // The typed text before the caret goes first; what is still too much goes from the end.
    const QString before = text.left(caret);
    const qsizetype from = fittingLength(before, std::max<qsizetype>(0, caret - excess));
    int at = replaceText(int(from), caret, QString());
    const QString rest = document_->toPlainText();
    if (rest.size() > maxLength) {
        QTextCursor tail(document_);
        tail.setPosition(int(fittingLength(rest, maxLength)));
        tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        tail.removeSelectedText();
        at = std::min(at, maxLength);
    }
    return at;
}

int EmojiTextEditingController::insertText(int cursor, const QString& text)
{
    const int at = clampTo(cursor, document_);
    return replaceText(at, at, text);
}

// Plain-text edits such as paste, cut and insertion come through here. The empty format matters,
// as text put beside an emoji could otherwise take over its object format. An empty text deletes
// the range.
int EmojiTextEditingController::replaceText(int start, int cursor, const QString& text)
{
    const int caret = clampTo(cursor, document_);
    const int from = std::clamp(start, 0, caret);
    QTextCursor edit(document_);
    edit.setPosition(from);
    edit.setPosition(caret, QTextCursor::KeepAnchor);
    edit.insertText(text, QTextCharFormat());
    return from + int(text.size());
}

void EmojiTextEditingController::registerMention(const QString& token, const MentionRef& ref)
{
    mentions_.insert(token, ref);
}

void EmojiTextEditingController::registerMentions(const QHash<QString, MentionRef>& map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        mentions_.insert(it.key(), it.value());
}

// Turns a message's mention list into the tokens setWireText will look up: a user becomes @id, a
// role @&id. Entries of another type are skipped, and a missing name leaves the fallback label of
// mentionLabel.
void EmojiTextEditingController::registerMessageMentions(const QVariantList& mentions)
{
    QHash<QString, MentionRef> map;
    for (const QVariant& v : mentions) {
        const QVariantMap m = v.toMap();
        const QString type = m.value(QStringLiteral("type")).toString();
        const QString id = m.value(QStringLiteral("id")).toString();
        const QString name = m.value(QStringLiteral("name")).toString();
        const std::optional<QString> shown = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        if (type == QLatin1String("user")) {
            map.insert(QLatin1Char('@') + id, MentionRef{shown, std::nullopt});
        } else if (type == QLatin1String("role")) {
            QString hex = m.value(QStringLiteral("color")).toString();
            if (hex.startsWith(QLatin1Char('#')))
                hex.remove(0, 1);
            bool ok = false;
            const qint64 rgb = hex.toLongLong(&ok, 16);
            // A colour of #FF8800 is stored as 0xFF8800; one that is empty or not hexadecimal
            // leaves the role without a colour.
            map.insert(QStringLiteral("@&") + id,
                       MentionRef{shown, ok && !hex.isEmpty() ? std::optional<qint64>(rgb & 0xFFFFFF) : std::nullopt});
        } else if (type == QLatin1String("everyone")) {
            map.insert(QStringLiteral("@everyone"), MentionRef{shown, std::nullopt});
        } else if (type == QLatin1String("online")) {
            map.insert(QStringLiteral("@online"), MentionRef{shown, std::nullopt});
        }
    }
    registerMentions(map);
}

const QRegularExpression& EmojiTextEditingController::mentionRe()
{
    static const QRegularExpression re(QStringLiteral(
        "@&([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})"
        "|@([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})"
        "|@(everyone|online)\\b"));
    return re;
}

// Replaces the whole text and turns mentions into chips. Custom emoji tokens stay as text here,
// and flushPlain copies them unchanged when sending. Names not registered by now show the fallback
// label in their chips.
void EmojiTextEditingController::setWireText(const QString& text)
{
    QTextCursor edit(document_);
    edit.beginEditBlock();
    edit.select(QTextCursor::Document);
    edit.insertText(text, QTextCharFormat());
    QList<QRegularExpressionMatch> matches;
    for (auto it = mentionRe().globalMatch(text); it.hasNext();)
        matches.append(it.next());
    // From the end, so that earlier positions stay valid.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        // In "hi @everyone" the range 3 to 12 becomes one placeholder, and the length drops from
        // 12 to 4.
        edit.setPosition(int(m->capturedStart()));
        edit.setPosition(int(m->capturedEnd()), QTextCursor::KeepAnchor);
        edit.insertText(QString(QChar(placeholder)), mentionFormat(m->captured(0)));
    }
    edit.endEditBlock();
}

void EmojiTextEditingController::clear()
{
    QTextCursor edit(document_);
    edit.select(QTextCursor::Document);
    edit.insertText(QString(), QTextCharFormat());
}

// The fragment keeps the formats, so emoji and chips survive; stashing an empty document drops an
// earlier stash.
void EmojiTextEditingController::stash()
{
    stashed_ = document_->isEmpty() ? std::nullopt : std::optional<QTextDocumentFragment>(QTextDocumentFragment(document_));
}

// Clears the text even when nothing is stashed, and gives a stash back only once.
void EmojiTextEditingController::unstash()
{
    clear();
    if (!stashed_)
        return;
    QTextCursor edit(document_);
    edit.insertFragment(*stashed_);
    stashed_.reset();
}

// Takes a pick in two forms, :name: or a whole custom emoji token, and inserts the matching ready
// emoji. A pick that matches none goes in as plain text. Names are compared with their case here,
// unlike in flushPlain.
int EmojiTextEditingController::insertPicked(const QString& picked, int cursor)
{
    if (picked.size() > 2 && picked.startsWith(QLatin1Char(':')) && picked.endsWith(QLatin1Char(':'))
        && !picked.contains(QLatin1Char('>'))) {
        const QString name = picked.mid(1, picked.size() - 2);
        for (const CustomEmoji& e : std::as_const(emoji_))
            if (e.isReady() && e.name() == name)
                return insertEmoji(e, cursor);
    } else if (const QRegularExpressionMatch m = kCustomEmojiRe().match(picked);
               m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == picked.size()) {
        for (const CustomEmoji& e : std::as_const(emoji_))
            if (e.isReady() && e.emojiId() == m.captured(2))
                return insertEmoji(e, cursor);
    }
    return insertText(cursor, picked);
}

// Text between custom emoji tokens goes through replaceIn, while the tokens themselves are copied.
// With party known, "a :Party: b" keeps its a and b around the emoji's token; an unknown shortcode
// stays as typed, because pos is not moved past it and the next copy includes it.
QString EmojiTextEditingController::flushPlain(const QString& run) const
{
    if (run.isEmpty() || nameMap_.isEmpty())
        return run;
    // Shortcodes are replaced outside the custom emoji tokens already in the text.
    QString out;
    out.reserve(run.size());
    qsizetype at = 0;
    const auto replaceIn = [&](qsizetype from, qsizetype to) {
        qsizetype pos = from;
        for (auto it = kShortcodeRe().globalMatch(run.mid(from, to - from)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const auto found = nameMap_.constFind(m.captured(1).toLower());
            if (found == nameMap_.cend())
                continue;
            // Match positions count from the start of the part cut out for the search, so from is
            // added to get back to positions in run.
            out += QStringView(run).mid(pos, from + m.capturedStart() - pos);
            out += CustomEmojiToken{found->name(), found->emojiId(), std::nullopt}.toString();
            pos = from + m.capturedEnd();
        }
        out += QStringView(run).mid(pos, to - pos);
    };
    for (auto it = kCustomEmojiRe().globalMatch(run); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        replaceIn(at, m.capturedStart());
        out += m.captured(0);
        at = m.capturedEnd();
    }
    replaceIn(at, run.size());
    return out;
}

// Ordinary characters and mention tokens gather in plain; an emoji flushes that and is added to
// result directly. The flush keeps the order of the text, and keeps the finished emoji token out
// of the shortcode search.
QString EmojiTextEditingController::toSendText() const
{
    QString result;
    QString plain;
    const auto flush = [&] {
        result += flushPlain(plain);
        plain.clear();
    };
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        if (block != document_->begin())
            plain += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool ours = format.objectType() == kObjectType;
            const QString text = fragment.text();
            for (QChar c : text) {
                // A line break inside a block and the step to a new block both become one line
                // feed.
                if (c == QChar::LineSeparator) {
                    plain += QLatin1Char('\n');
                } else if (c != QChar(placeholder)) {
                    plain += c;
                } else if (ours && format.intProperty(Kind) == MentionObject) {
                    // A mention is already wire text; shortcodes may sit right beside it.
                    plain += format.stringProperty(Token);
                } else {
                    flush();
                    result += ours ? CustomEmojiToken{format.stringProperty(EmojiName), format.stringProperty(EmojiId),
                                                      std::nullopt}.toString()
                                   : QStringLiteral("<:?:>");
                }
            }
        }
    }
    flush();
    return result;
}

void EmojiTextEditingController::fetchImage(const QString& url)
{
    if (!MediaFetch::isFetchableUrl(QUrl(url)) || imageCache().contains(url))
        return;
    // Entered before the request, so that inserting the same emoji meanwhile starts no second one.
    imageCache().insert(url, QImage());
    MediaFetch::fetchThen(QUrl(url), AnswerKind::Image, this, [this, url](const MediaFetch::Result& result) {
        QImage image;
        if (result.ok())
            image.loadFromData(result.bytes);
        if (image.isNull()) {
            imageCache().remove(url);  // tried again with the next insertion
            return;
        }
        // Scaled to fit 64 by 64 with its shape kept, so 128 by 64 is stored as 64 by 32.
        imageCache().insert(url, image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // The text has not changed, so the document has to be told that its placeholders need
        // drawing again.
        if (document_)
            document_->markContentsDirty(0, document_->characterCount());
    });
}

} // namespace ch

#include "EmojiTextEditingController.moc"
