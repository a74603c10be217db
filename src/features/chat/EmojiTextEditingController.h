#pragma once

#include "models/CustomEmoji.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QTextDocument>
#include <QTextCharFormat>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace ch {

// How much of `text` fits into `room` characters without splitting a character the user sees
// (a surrogate pair, an emoji sequence, a letter with its accents).
qsizetype fittingLength(const QString& text, qsizetype room);

// How a mention chip reads: the name after "@" and, for a role, its colour (24-bit RGB).
struct MentionRef {
    std::optional<QString> displayName;
    std::optional<qint64> color;
    bool operator==(const MentionRef&) const = default;
};

// The text of the message composer. The text input's document holds what the user sees: custom
// emoji and mentions are single object characters (U+FFFC) carrying what they stand for, so the
// caret, selection and deletion treat each as one unit and the emoji behind a placeholder can
// never shift to another one. `toSendText` gives the wire text: placeholders become custom emoji
// tokens, mention chips their tokens, and typed shortcodes of known custom emoji become tokens.
//
// Works on a document of its own until `textDocument` hands it the input's document.
class EmojiTextEditingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    Q_PROPERTY(QString emojiBaseUrl READ emojiBaseUrl NOTIFY configChanged)
public:
    static constexpr char16_t placeholder = 0xFFFC;

    explicit EmojiTextEditingController(QObject* parent = nullptr);
    ~EmojiTextEditingController() override;

    QQuickTextDocument* textDocument() const { return quickDocument_; }
    void setTextDocument(QQuickTextDocument* document);
    QTextDocument* document() const { return document_; }

    QString emojiBaseUrl() const { return emojiBaseUrl_; }
    // The emoji a typed shortcode may stand for, by lower-cased name; a later one of the same
    // name wins.
    void updateConfig(const QString& emojiBaseUrl, const QList<CustomEmoji>& emoji);
    // The same from QML, with the list as the opaque value the chat screen hands down.
    Q_INVOKABLE void updateConfigFrom(const QString& emojiBaseUrl, const QVariant& emoji);

    // The text as shown (one U+FFFC per emoji or mention chip).
    Q_INVOKABLE QString displayText() const;
    // The custom emoji of the placeholders, in text order; a placeholder that came without one
    // (pasted) counts as the unknown emoji "?".
    QList<CustomEmoji> emojiList() const;

    // Puts one custom emoji at the caret, or in place of the ":query" that starts at colonIdx;
    // returns the caret after it.
    int insertEmoji(const CustomEmoji& emoji, int cursor, int colonIdx = -1);
    // The same for an emoji of the configured list, by id; -1 when the id is unknown.
    Q_INVOKABLE int insertEmojiById(const QString& emojiId, int cursor, int colonIdx = -1);
    // Replaces start..cursor with the mention chip of `token` and one blank; returns the caret
    // after the blank. `color` below 0 means none.
    Q_INVOKABLE int insertMention(int start, int cursor, const QString& token, const QString& label, qint64 color);
    // Inserts plain text at the position; returns the caret after it.
    Q_INVOKABLE int insertText(int cursor, const QString& text);
    // Replaces start..cursor with plain text; returns the caret after it.
    Q_INVOKABLE int replaceText(int start, int cursor, const QString& text);
    // Pastes the clipboard's text (with `selection`, the X11 selection's) over start..cursor, as
    // much of it as keeps the text at `maxLength` characters or less: {"caret", "left"}, where
    // `left` counts the characters that did not fit (they stay on the clipboard).
    Q_INVOKABLE QVariantMap pasteWithin(int start, int cursor, int maxLength, bool selection);
    // Takes back what was just typed before `cursor` beyond `maxLength` characters (whole
    // characters as the user sees them); returns the caret.
    Q_INVOKABLE int cutTo(int maxLength, int cursor);

    void registerMention(const QString& token, const MentionRef& ref);
    void registerMentions(const QHash<QString, MentionRef>& map);
    // The mentions of a message as the wire knows them ({type, id, name, color}), for an edit.
    Q_INVOKABLE void registerMessageMentions(const QVariantList& mentions);
    // Fills the input with a stored wire text: custom emoji tokens stay text, every mention
    // token becomes its chip.
    Q_INVOKABLE void setWireText(const QString& text);
    Q_INVOKABLE void clear();
    // Keeps the text aside while a message is edited, and puts it back afterwards.
    Q_INVOKABLE void stash();
    Q_INVOKABLE void unstash();
    // What stash() set aside; none when nothing was typed before the edit.
    const std::optional<QTextDocumentFragment>& stashed() const { return stashed_; }
    // Inserts what the emoji picker chose: a ":name:" of a ready emoji or a custom emoji token
    // of a usable one becomes its placeholder, anything else goes in as text; returns the caret.
    Q_INVOKABLE int insertPicked(const QString& picked, int cursor);
    Q_INVOKABLE QString toSendText() const;

    // The mention chip label of a token: "@everyone"/"@online" as they are, else "@" and the
    // registered name, or "@role"/"@unknown".
    QString mentionLabel(const QString& token) const;
    // The controller's mention pattern (role, user or broadcast word).
    static const QRegularExpression& mentionRe();

signals:
    void textDocumentChanged();
    void configChanged();
    // The document's text changed (typing, pasting, or an operation of this controller).
    void textChanged();

private:
    void useDocument(QTextDocument* document);
    QTextCharFormat emojiFormat(const CustomEmoji& emoji) const;
    QTextCharFormat mentionFormat(const QString& token) const;
    QString flushPlain(const QString& run) const;
    void fetchImage(const QString& url);

    QPointer<QQuickTextDocument> quickDocument_;
    QPointer<QTextDocument> document_;
    std::unique_ptr<QTextDocument> ownDocument_;
    QString emojiBaseUrl_;
    QList<CustomEmoji> emoji_;
    QHash<QString, CustomEmoji> nameMap_;
    QHash<QString, MentionRef> mentions_;
    QMetaObject::Connection contentsConnection_;
    std::optional<QTextDocumentFragment> stashed_;
};

} // namespace ch
