#pragma once

#include "models/CustomEmoji.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

// The ":query" before the caret that opens the emoji list.
struct EmojiQuery {
    int colonIndex = -1;
    QString query;
    bool operator==(const EmojiQuery&) const = default;
};
// The "@query" before the caret that opens the mention list.
struct MentionQuery {
    int start = -1;
    QString query;  // outer blanks removed
    bool operator==(const MentionQuery&) const = default;
};
struct EmojiMatches {
    QList<CustomEmoji> custom;                 // at most 4
    QList<QPair<QString, QString>> builtIn;    // shortcode, emoji; at most 8 with the custom ones
};

std::optional<EmojiQuery> emojiQueryAt(QStringView text, int cursor);
std::optional<MentionQuery> mentionQueryAt(QStringView text, int cursor);
// Ready custom emoji whose name contains the query, in list order, then the built-in
// shortcodes in table order.
EmojiMatches matchEmoji(const QString& query, const QList<CustomEmoji>& all);

// The composer's two suggestion lists as QML shows them: what is offered, what is highlighted,
// and where the typed fragment starts. The mention source answers asynchronously; only the
// answer of the newest request is shown.
class ComposerSuggestions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The emoji the user may use here (QList<CustomEmoji>, the server's own first).
    Q_PROPERTY(QVariant emojis READ emojis WRITE setEmojis NOTIFY emojisChanged)
    Q_PROPERTY(QString emojiBaseUrl MEMBER emojiBaseUrl_ NOTIFY emojisChanged)
    Q_PROPERTY(QVariantList emojiRows READ emojiRows NOTIFY emojiChanged)
    Q_PROPERTY(int customCount READ customCount NOTIFY emojiChanged)
    Q_PROPERTY(int selected READ selected NOTIFY emojiChanged)
    Q_PROPERTY(int emojiColonIndex READ emojiColonIndex NOTIFY emojiChanged)
    Q_PROPERTY(bool emojiShown READ emojiShown NOTIFY emojiChanged)
    Q_PROPERTY(QVariantList mentionRows READ mentionRows NOTIFY mentionChanged)
    Q_PROPERTY(int mentionStart READ mentionStart NOTIFY mentionChanged)
    Q_PROPERTY(int mentionSelected READ mentionSelected NOTIFY mentionChanged)
    Q_PROPERTY(bool mentionShown READ mentionShown NOTIFY mentionChanged)
public:
    static constexpr int maxCustom = 4;
    static constexpr int maxRows = 8;

    using QObject::QObject;

    QVariant emojis() const { return QVariant::fromValue(emojis_); }
    void setEmojis(const QVariant& emojis);
    void setEmojiList(QList<CustomEmoji> emojis);
    QVariantList emojiRows() const { return emojiRows_; }
    int customCount() const { return customCount_; }
    int selected() const { return selected_; }
    int emojiColonIndex() const { return emojiColonIndex_; }
    bool emojiShown() const { return !emojiRows_.isEmpty(); }
    QVariantList mentionRows() const { return mentionRows_; }
    int mentionStart() const { return mentionStart_; }
    int mentionSelected() const { return mentionSelected_; }
    bool mentionShown() const { return !mentionRows_.isEmpty(); }

    // After each typed change: shows, updates or hides the emoji list.
    Q_INVOKABLE void updateEmoji(const QString& text, int cursor);
    Q_INVOKABLE void hideEmoji();
    // Moves the highlight one row (+1 or -1), wrapping around.
    Q_INVOKABLE void moveSelection(int delta);
    Q_INVOKABLE QVariantMap selectedEmoji() const;

    // After each typed change: hides the list or asks the source (`mentionRequested`) and
    // returns whether it asked. The shown list stays until the newest answer arrives.
    Q_INVOKABLE bool updateMention(const QString& text, int cursor, bool hasSource);
    // An answer to request `seq`: a list of {type, id, label, subtitle, color, serverId,
    // disabled, disabledReason}. Stale answers are dropped.
    Q_INVOKABLE void setMentionResults(int seq, const QVariantList& candidates, bool includeRoles);
    Q_INVOKABLE void hideMention();
    // Moves the mention highlight to the next (+1) or previous (-1) row that is not disabled,
    // wrapping around. A new list highlights its first enabled row.
    Q_INVOKABLE void moveMentionSelection(int delta);
    // The highlighted candidate, or an empty map when every row is disabled.
    Q_INVOKABLE QVariantMap selectedMention() const;

signals:
    void emojisChanged();
    void emojiChanged();
    void mentionChanged();
    void mentionRequested(const QString& query, int seq);

private:
    QList<CustomEmoji> emojis_;
    QString emojiBaseUrl_;
    QVariantList emojiRows_;
    int customCount_ = 0;
    int selected_ = 0;
    int emojiColonIndex_ = -1;
    QVariantList mentionRows_;
    int mentionStart_ = -1;
    int mentionSelected_ = -1;
    int mentionRequestSeq_ = 0;
};

} // namespace ch
