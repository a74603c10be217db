#pragma once

#include "core/state/AliveToken.h"
#include "models/CustomEmoji.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace ch {

// The state of the emoji picker: the custom emoji the user may use (this server's first, then
// one section per other server), the query with its filtered custom emoji and debounced Unicode
// search, the catalogue's categories with the recently used emoji and the skin tone, and the
// text each pick hands back.
class EmojiPickerModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The server whose emoji count as this server's; empty: every custom emoji is another's.
    Q_PROPERTY(QString serverId MEMBER serverId_ NOTIFY customChanged)
    // This server's emoji come back as full tokens too.
    Q_PROPERTY(bool alwaysFullToken MEMBER alwaysFullToken_ NOTIFY customChanged)
    // The field's text; kept trimmed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY customChanged)
    // This server's emoji matching the query: { emojiId, name, url, tooltip }.
    Q_PROPERTY(QVariantList ownEmoji READ ownEmoji NOTIFY customChanged)
    // The other servers' matching emoji: { title, emoji: [ … ] }, sorted by server name.
    Q_PROPERTY(QVariantList otherSections READ otherSections NOTIFY customChanged)
    // Catalogue emoji found for the query: { text, name }.
    Q_PROPERTY(QVariantList unicodeResults READ unicodeResults NOTIFY unicodeChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY unicodeChanged)
    // A search of the current query is still to run.
    Q_PROPERTY(bool searchPending READ searchPending NOTIFY unicodeChanged)
    // The tabs: { name, icon }; the first is the recently used emoji.
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    // 0: none, 1 … 5: light to dark.
    Q_PROPERTY(int skinTone READ skinTone WRITE setSkinTone NOTIFY skinToneChanged)
    Q_PROPERTY(QStringList recents READ recents NOTIFY recentsChanged)
public:
    static constexpr int maxRecents = 28;
    static constexpr int searchDelayMs = 200;

    explicit EmojiPickerModel(QObject* parent = nullptr);

    QString query() const { return query_; }
    void setQuery(const QString& text);
    bool loading() const { return loading_; }
    QVariantList ownEmoji() const;
    QVariantList otherSections() const;
    QVariantList unicodeResults() const { return unicodeResults_; }
    bool searching() const { return searching_; }
    bool searchPending() const { return searchTimer_.isActive(); }
    QVariantList categories() const;
    int skinTone() const { return skinTone_; }
    void setSkinTone(int tone);
    QStringList recents() const { return recents_; }

    // The usable custom emoji, asked once.
    Q_INVOKABLE void load();
    // The emoji of one tab, { text, name }, in the chosen skin tone.
    Q_INVOKABLE QVariantList categoryEmoji(int category) const;
    // The text a pick of this custom emoji hands back: ":name:" for this server's (unless
    // alwaysFullToken), else "<:name:id>".
    Q_INVOKABLE QString customPickText(const QString& emojiId) const;
    // Puts a Unicode emoji picked in the catalogue first among the recently used.
    Q_INVOKABLE void rememberRecent(const QString& emoji);

    void classBegin() override {}
    void componentComplete() override { load(); }

signals:
    void customChanged();
    void queryChanged();
    void unicodeChanged();
    void skinToneChanged();
    void recentsChanged();

private:
    QCoro::Task<void> fetchCustom();
    void searchUnicode();
    bool isOwn(const CustomEmoji& emoji) const { return !serverId_.isEmpty() && emoji.serverId() == serverId_; }
    QVariantMap thumb(const CustomEmoji& emoji) const;
    QList<const CustomEmoji*> matching() const;

    QString serverId_;
    bool alwaysFullToken_ = false;
    QString query_;
    bool loadStarted_ = false;
    bool loading_ = true;
    QList<CustomEmojiRef> custom_;
    QString baseUrl_;
    QVariantList unicodeResults_;
    bool searching_ = false;
    QTimer searchTimer_;
    int skinTone_ = 0;
    QStringList recents_;
    AliveFlag alive_;
};

} // namespace ch
