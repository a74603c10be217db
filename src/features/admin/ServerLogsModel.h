#pragma once

#include "core/state/KeyedListModel.h"
#include "models/AdminFleet.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ch {

class AppDateFormatter;
class ProviderContainer;

// The filters a page of the log was asked with.
struct ServerLogQuery {
    QString level;
    QString service;
    QString serverId;
    QString q;
    bool operator==(const ServerLogQuery&) const = default;
};

// The server logs panel: the central log filtered by level, service, node and a query, paged by
// cursor, with one entry open in a detail view. What is shown always belongs to the filters on
// screen: only the newest first-page load lands, and a further page is asked with the filters of
// the pages already shown (a typed but unsubmitted query does not mix into it).
class ServerLogsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ch::KeyedListModel* entries READ entries CONSTANT)
    // The node the view starts with; a new one replaces the node filter and loads.
    Q_PROPERTY(QString nodeId READ nodeId WRITE setNodeId NOTIFY changed)
    Q_PROPERTY(QString level READ level WRITE setLevel NOTIFY changed)
    Q_PROPERTY(QString service READ service WRITE setService NOTIFY changed)
    Q_PROPERTY(QString serverFilter READ serverFilter NOTIFY changed)
    // The search field; read at each load, sent only after Enter (or with another load).
    Q_PROPERTY(QString search MEMBER search_ NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    // The open entry's texts; empty while the list is shown.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY changed)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY changed)
public:
    explicit ServerLogsModel(QObject* parent = nullptr);
    ~ServerLogsModel() override;

    void setContainer(ProviderContainer* container) { container_ = container; }
    KeyedListModel* entries() { return &entries_; }
    QString nodeId() const { return nodeId_; }
    void setNodeId(const QString& nodeId);
    QString level() const { return level_; }
    void setLevel(const QString& level);
    QString service() const { return service_; }
    void setService(const QString& service);
    QString serverFilter() const { return serverFilter_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    QString error() const { return error_; }
    bool hasMore() const { return nextCursor_.has_value(); }
    QVariantMap detail() const { return detail_; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void clearServerFilter();
    Q_INVOKABLE void open(const QString& entryId);
    Q_INVOKABLE void closeDetail();

    // Red for "error", amber for "warn" and "warning", grey for any other level (any case).
    static QString levelColor(const QString& level);
    // The fields as JSON indented by two spaces; empty for no fields.
    static QString fieldsText(const QJsonObject& fields);
    static QList<KeyedRow> rowsFor(const QList<ServerLogEntry>& entries, const AppDateFormatter& format);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    ServerLogQuery currentQuery() const;
    QCoro::Task<void> runFirst(ServerLogQuery query);
    QCoro::Task<void> runMore(ServerLogQuery query, QString cursor);
    ProviderContainer* container();
    void showRows();

    ProviderContainer* container_ = nullptr;
    KeyedListModel entries_;
    QList<ServerLogEntry> loaded_;
    ServerLogQuery shownQuery_;
    std::optional<QString> nextCursor_;
    QString nodeId_;
    QString level_;
    QString service_;
    QString serverFilter_;
    QString search_;
    bool loading_ = false;
    bool loadingMore_ = false;
    QString error_;
    QVariantMap detail_;
    QString language_ = QStringLiteral("en");
    bool completed_ = false;
    // Each first-page load outdates the answers of the loads before it, further pages included.
    int generation_ = 0;
};

} // namespace ch
