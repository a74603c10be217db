/*
 * Waits for QML to finish setting its properties before the first load, so that the ids are in
 * place when the request is made. Changing an id later only emits changed(); retry() has to be
 * called to load the other channel. The view-facing values other than the message list share that
 * one signal, so a handler should expect unrelated values to be unchanged.
 */
#pragma once

#include "core/state/KeyedListModel.h"
#include "models/AdminHistory.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace ch {

class ProviderContainer;

// The full history of one server channel or one direct-message channel, deleted messages and
// earlier texts included, centred on an anchor message when given and paged both ways under one
// loading flag. A message that two pages both hold is shown once.
class HistoryInspectorModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString serverId MEMBER serverId_ NOTIFY changed)
    Q_PROPERTY(QString channelId MEMBER channelId_ NOTIFY changed)
    Q_PROPERTY(QString dmChannelId MEMBER dmChannelId_ NOTIFY changed)
    Q_PROPERTY(QString anchorId MEMBER anchorId_ NOTIFY changed)
    Q_PROPERTY(ch::KeyedListModel* messages READ messages CONSTANT)
    Q_PROPERTY(QVariantList participants READ participants NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // Set when the service could not show the channel.
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY changed)
    Q_PROPERTY(bool hasOlder READ hasOlder NOTIFY changed)
    Q_PROPERTY(bool hasNewer READ hasNewer NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
public:
    explicit HistoryInspectorModel(QObject* parent = nullptr);

    // The pointer is not owned and must outlive its use here. Set it before the load starts; null
    // falls back to the app's container.
    void setContainer(ProviderContainer* container) { container_ = container; }
    KeyedListModel* messages() { return &rows_; }
    // Messages in display order. The reference shows later loads too, so don't keep iterators into
    // it across a wait.
    const QList<ChannelHistoryMessage>& held() const { return list_; }
    QVariantList participants() const { return participants_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    QString error() const { return error_; }
    QString unavailableText() const { return unavailableText_; }
    bool hasOlder() const { return older_.has_value(); }
    bool hasNewer() const { return newer_.has_value(); }
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    // Both tasks need a container, which fetch() uses without a check; the invokable methods test
    // for one before starting them.
    QCoro::Task<void> loadInitial();
    QCoro::Task<void> loadMore(bool older);

    Q_INVOKABLE void retry();
    Q_INVOKABLE void loadEarlier();
    Q_INVOKABLE void loadLater();
    Q_INVOKABLE void toggleVersions(const QString& messageId);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    ProviderContainer* container();
    QCoro::Task<ChannelHistoryPage> fetch(std::optional<QString> cursor, std::optional<QString> direction, bool useAnchor);
    void rebuild();

    ProviderContainer* container_ = nullptr;
    QString serverId_;
    QString channelId_;
    QString dmChannelId_;
    QString anchorId_;
    KeyedListModel rows_;
    // The source for rows_: change this list first, then call rebuild().
    QList<ChannelHistoryMessage> list_;
    QVariantList participants_;
    // Cursors for the two ends of the loaded range; an empty one means there is nothing further
    // that way.
    std::optional<QString> older_;
    std::optional<QString> newer_;
    // True from construction, so the view does not take the time before the first request for an
    // empty history.
    bool loading_ = true;
    bool loadingMore_ = false;
    QString error_;
    QString unavailableText_;
    // Kept by message id and not cleared by a reload, so opened versions stay open when the same
    // message returns.
    QSet<QString> expanded_;
    QString language_ = QStringLiteral("en");
    // Counts initial loads, to tell a current reply from an overtaken one.
    int generation_ = 0;
};

} // namespace ch
