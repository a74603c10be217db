#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace ch {

// The message views' logic for QML: the renderer, the safe opening of links and the texts and
// bars of the attachment views.
class MessageViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // Also installs the rarity frame images ("image://rarity/…") on the engine.
    static MessageViews* create(QQmlEngine* engine, QJSEngine*);
    static void installImageProviders(QQmlEngine* engine);

    // The rendered structure of a text (see MessageHtml.h). `context`: csBaseUrl, mentions
    // (list of {type, id, name, color}), currentUserId, selfHeldRoleIds, serverId, memberNames
    // (a MemberNames value, or a map of id -> name), fontPx, revealedSpoilers (list of numbers).
    Q_INVOKABLE QVariantMap render(const QString& text, const QVariantMap& context) const;
    // Link cards for the message's embeds ({embedId, url, title, description, imageKey,
    // siteName, status}) that are not shown as images or videos of `text`.
    // The runs of a row's author line: the name (accent for an own message), 8 px, the time.
    Q_INVOKABLE QVariant authorLine(const QString& name, bool own, const QString& time) const;
    Q_INVOKABLE QVariantList linkCards(const QString& text, const QVariantList& embeds) const;
    // Opens an http or https address in the browser; anything else (javascript:, file:, mail
    // and custom schemes, addresses without a host) is refused. True when it was opened.
    Q_INVOKABLE bool openLink(const QString& url) const;
    Q_INVOKABLE bool isLaunchable(const QString& url) const;
    Q_INVOKABLE QString displayUrl(const QString& url) const;

    // {glyph, color, label, badge} of the file type badge.
    Q_INVOKABLE QVariantMap fileType(const QString& mimeType, const QString& filename) const;
    Q_INVOKABLE QString sizeText(qint64 bytes) const;
    Q_INVOKABLE QString nameText(const QString& name) const;
    Q_INVOKABLE QString voiceTime(qint64 ms) const;
    Q_INVOKABLE QString audioTime(qint64 ms) const;
    Q_INVOKABLE QVariantList voiceBars(const QVariantList& peaks) const;
    Q_INVOKABLE QVariantList audioBars(const QString& seed) const;
    Q_INVOKABLE void copyText(const QString& text) const;
    // The text with the built-in shortcodes as their emoji (names, titles, previews).
    Q_INVOKABLE QString withShortcodes(const QString& text) const;
};

} // namespace ch
