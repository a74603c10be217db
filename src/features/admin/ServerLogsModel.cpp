#include "features/admin/ServerLogsModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "models/Record.h"

#include <QPointer>

namespace ch {

ServerLogsModel::ServerLogsModel(QObject* parent)
    : QObject(parent), entries_({"entryId", "level", "levelColor", "time", "service", "target", "message"})
{
}

ServerLogsModel::~ServerLogsModel() = default;

ProviderContainer* ServerLogsModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void ServerLogsModel::componentComplete()
{
    completed_ = true;
    scheduleMicrotask([self = QPointer<ServerLogsModel>(this)] {
        if (self)
            self->reload();
    });
}

void ServerLogsModel::setNodeId(const QString& nodeId)
{
    if (nodeId == nodeId_)
        return;
    nodeId_ = nodeId;
    if (nodeId.isEmpty() || nodeId == serverFilter_) {
        emit changed();
        return;
    }
    serverFilter_ = nodeId;
    detail_.clear();
    emit changed();
    // Before the view is complete the first load picks the node up.
    if (completed_)
        reload();
}

void ServerLogsModel::setLevel(const QString& level)
{
    if (level == level_)
        return;
    level_ = level;
    emit changed();
    reload();
}

void ServerLogsModel::setService(const QString& service)
{
    if (service == service_)
        return;
    service_ = service;
    emit changed();
    reload();
}

void ServerLogsModel::clearServerFilter()
{
    serverFilter_.clear();
    emit changed();
    reload();
}

ServerLogQuery ServerLogsModel::currentQuery() const
{
    return ServerLogQuery{level_, service_, serverFilter_, search_.trimmed()};
}

void ServerLogsModel::reload()
{
    if (container())
        startGuarded(runFirst(currentQuery()));
}

QCoro::Task<void> ServerLogsModel::runFirst(ServerLogQuery query)
{
    QPointer<ServerLogsModel> self(this);
    const int generation = ++generation_;
    loading_ = true;
    loadingMore_ = false;
    error_.clear();
    emit changed();
    std::optional<ServerLogPage> page;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        page = ServerLogPage::fromJson(co_await admin->listServerLogs(query.level, query.q, query.serverId, query.service));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != generation_)
        co_return;
    loading_ = false;
    if (!page) {
        error_ = errorTextFor(failure, tr("Could not load server logs — please try again"));
        emit changed();
        co_return;
    }
    loaded_ = page->logs;
    nextCursor_ = page->nextCursor;
    shownQuery_ = query;
    showRows();
    emit changed();
}

void ServerLogsModel::loadMore()
{
    if (!nextCursor_ || loadingMore_ || loading_ || !container())
        return;
    loadingMore_ = true;
    emit changed();
    startGuarded(runMore(shownQuery_, *nextCursor_));
}

QCoro::Task<void> ServerLogsModel::runMore(ServerLogQuery query, QString cursor)
{
    QPointer<ServerLogsModel> self(this);
    const int generation = generation_;
    std::optional<ServerLogPage> page;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        page = ServerLogPage::fromJson(
            co_await admin->listServerLogs(query.level, query.q, query.serverId, query.service, cursor));
    } catch (...) {
    }
    // A first-page load since then replaced the list this page would continue.
    if (!self || generation != generation_)
        co_return;
    loadingMore_ = false;
    if (page) {
        loaded_.append(page->logs);
        nextCursor_ = page->nextCursor;
        showRows();
    }
    emit changed();
}

QString ServerLogsModel::levelColor(const QString& level)
{
    const QString l = level.toLower();
    if (l == QLatin1String("error"))
        return QStringLiteral("#ed4245");
    if (l == QLatin1String("warn") || l == QLatin1String("warning"))
        return QStringLiteral("#ffb74d");
    return QStringLiteral("#b9bbbe");
}

QString ServerLogsModel::fieldsText(const QJsonObject& fields)
{
    if (fields.isEmpty())
        return {};
    return QString::fromStdString(detail::jsonFromQt(QJsonValue(fields)).dump(2));
}

void ServerLogsModel::showRows()
{
    const bool german = language_.startsWith(QLatin1String("de"));
    const AppDateFormatter fmt(Texts(german ? Language::German : Language::English), container()->read(timezoneProvider));
    entries_.apply(rowsFor(loaded_, fmt));
}

QList<KeyedRow> ServerLogsModel::rowsFor(const QList<ServerLogEntry>& entries, const AppDateFormatter& fmt)
{
    QList<KeyedRow> rows;
    rows.reserve(entries.size());
    for (const ServerLogEntry& e : entries)
        rows.append(KeyedRow{e.id,
                             {e.id, e.level.toUpper(), levelColor(e.level), fmt.formatMessageTime(e.ts.toQDateTime()),
                              e.service.toUpper(), e.target.value_or(QString()), e.message}});
    return rows;
}

void ServerLogsModel::open(const QString& entryId)
{
    for (const ServerLogEntry& e : loaded_) {
        if (e.id != entryId)
            continue;
        const bool german = language_.startsWith(QLatin1String("de"));
        const AppDateFormatter fmt(Texts(german ? Language::German : Language::English),
                                   container()->read(timezoneProvider));
        const QDateTime at = e.ts.toQDateTime();
        QVariantList meta{QVariantMap{{QStringLiteral("label"), tr("Timestamp")},
                                      {QStringLiteral("value"), fmt.formatDate(at) + QLatin1Char(' ') + fmt.formatTime(at)}}};
        const std::pair<QString, std::optional<QString>> optional[] = {
            {tr("Target"), e.target}, {tr("Host"), e.host}, {tr("Cluster"), e.clusterId}, {tr("Server"), e.serverId}};
        for (const auto& [label, value] : optional)
            if (value)
                meta.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), *value}});
        detail_ = QVariantMap{{QStringLiteral("level"), e.level.toUpper()},
                              {QStringLiteral("levelColor"), levelColor(e.level)},
                              {QStringLiteral("service"), e.service.toUpper()},
                              {QStringLiteral("message"), e.message},
                              {QStringLiteral("meta"), meta},
                              {QStringLiteral("fields"), fieldsText(e.fields)}};
        emit changed();
        return;
    }
}

void ServerLogsModel::closeDetail()
{
    detail_.clear();
    emit changed();
}

} // namespace ch
