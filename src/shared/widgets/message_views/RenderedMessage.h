#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "shared/widgets/message_views/MessageHtml.h"

namespace ch {

// What one message text shows, worked out once in C++ whenever the text or its context changes,
// so that a view reads ready values instead of rendering the text from a binding and picking the
// result apart in JavaScript. The leading text block is kept apart: it is drawn by the view's own
// text item, and `rest` holds the blocks after it (all of them when the text starts with code).
class RenderedMessage : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER text_ WRITE setText NOTIFY inputChanged)
    Q_PROPERTY(QString csBaseUrl MEMBER csBaseUrl_ WRITE setCsBaseUrl NOTIFY inputChanged)
    // {type, id, name, color} of each mention.
    Q_PROPERTY(QVariantList mentions MEMBER mentions_ WRITE setMentions NOTIFY inputChanged)
    Q_PROPERTY(QString currentUserId MEMBER currentUserId_ WRITE setCurrentUserId NOTIFY inputChanged)
    Q_PROPERTY(QStringList selfHeldRoleIds MEMBER selfHeldRoleIds_ WRITE setSelfHeldRoleIds NOTIFY inputChanged)
    Q_PROPERTY(QString serverId MEMBER serverId_ WRITE setServerId NOTIFY inputChanged)
    // User id -> name, for user mentions without a record.
    Q_PROPERTY(QVariantMap memberNames MEMBER memberNames_ WRITE setMemberNames NOTIFY inputChanged)
    Q_PROPERTY(qreal fontPx MEMBER fontPx_ WRITE setFontPx NOTIFY inputChanged)
    // The spoilers (by their order in the text) the reader opened.
    Q_PROPERTY(QVariantList revealedSpoilers MEMBER revealedSpoilers_ WRITE setRevealedSpoilers NOTIFY inputChanged)
    // The message's link previews ({embedId, url, title, description, imageKey, siteName, status}).
    Q_PROPERTY(QVariantList embeds MEMBER embeds_ WRITE setEmbeds NOTIFY inputChanged)
    Q_PROPERTY(bool linkPreviewsEnabled MEMBER linkPreviewsEnabled_ WRITE setLinkPreviewsEnabled NOTIFY inputChanged)

    // The runs of the leading text block (a RenderedBlock), undefined when the text starts
    // otherwise; its user references ({userId, name, addressesMe}).
    Q_PROPERTY(QVariant leadRuns READ leadRuns NOTIFY renderedChanged)
    Q_PROPERTY(QVariantList leadUserRefs READ leadUserRefs NOTIFY renderedChanged)
    // The blocks after the leading text block: {kind: "text", runs, userRefs} or
    // {kind: "code", language, code, runs}.
    Q_PROPERTY(QVariantList rest READ rest NOTIFY renderedChanged)
    // Image and video links ({kind: "image"|"video", url, videoId}).
    Q_PROPERTY(QVariantList mediaEmbeds READ mediaEmbeds NOTIFY renderedChanged)
    Q_PROPERTY(QString inviteCode READ inviteCode NOTIFY renderedChanged)
    // The link previews shown as cards: available, and not shown as an image or video already.
    Q_PROPERTY(QVariantList linkCards READ linkCards NOTIFY renderedChanged)
    // Whether anything besides the leading text block is shown.
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY renderedChanged)

public:
    using QObject::QObject;

    void setText(const QString& v) { set(text_, v); }
    void setCsBaseUrl(const QString& v) { set(csBaseUrl_, v); }
    void setMentions(const QVariantList& v) { set(mentions_, v); }
    void setCurrentUserId(const QString& v) { set(currentUserId_, v); }
    void setSelfHeldRoleIds(const QStringList& v) { set(selfHeldRoleIds_, v); }
    void setServerId(const QString& v) { set(serverId_, v); }
    void setMemberNames(const QVariantMap& v) { set(memberNames_, v); }
    void setFontPx(qreal v) { set(fontPx_, v); }
    void setRevealedSpoilers(const QVariantList& v) { set(revealedSpoilers_, v); }
    void setEmbeds(const QVariantList& v) { set(embeds_, v); }
    void setLinkPreviewsEnabled(bool v) { set(linkPreviewsEnabled_, v); }

    QVariant leadRuns() const { return ready().leadRuns; }
    QVariantList leadUserRefs() const { return ready().leadUserRefs; }
    QVariantList rest() const { return ready().rest; }
    QVariantList mediaEmbeds() const { return ready().mediaEmbeds; }
    QString inviteCode() const { return ready().inviteCode; }
    QVariantList linkCards() const { return ready().linkCards; }
    bool hasMore() const
    {
        const Shown& s = ready();
        return !s.rest.isEmpty() || !s.mediaEmbeds.isEmpty() || !s.inviteCode.isEmpty() || !s.linkCards.isEmpty();
    }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputChanged();
    void renderedChanged();

private:
    struct Shown {
        QVariant leadRuns;
        QVariantList leadUserRefs;
        QVariantList rest;
        QVariantList mediaEmbeds;
        QString inviteCode;
        QVariantList linkCards;
    };

    // While the object is being made its inputs arrive one by one: it shows nothing until they
    // are all set, then renders once. Afterwards a change renders on the next read, which
    // follows at once from the signal.
    template <typename T>
    void set(T& member, const T& value)
    {
        if (member == value)
            return;
        member = value;
        stale_ = true;
        emit inputChanged();
        if (complete_)
            emit renderedChanged();
    }
    const Shown& ready() const;

    QString text_;
    QString csBaseUrl_;
    QVariantList mentions_;
    QString currentUserId_;
    QStringList selfHeldRoleIds_;
    QString serverId_;
    QVariantMap memberNames_;
    qreal fontPx_ = 14;
    QVariantList revealedSpoilers_;
    QVariantList embeds_;
    bool linkPreviewsEnabled_ = true;

    bool complete_ = false;
    mutable bool stale_ = true;
    mutable Shown shown_;
};

} // namespace ch
