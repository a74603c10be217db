/*
 * Loads the requests that fit the two filters into list_ and turns them into display rows. Filter
 * changes and successful reviews go through load, while language and busy changes only rebuild the
 * rows from the list already held. The work runs in coroutines that can outlive the model, so each
 * keeps a QPointer to it and checks that after waiting, before it touches members. Approving and
 * rejecting share review, and runReview shows its failure text in a snack bar.
 */
#include "features/admin/DataRequestsModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"

#include <QPointer>

namespace ch {

namespace {
// The empty first entry stands for no filter; options shows it as "all", and load then passes no
// value for it.
const QStringList kinds{QString(), QStringLiteral("export"), QStringLiteral("erasure")};
const QStringList statuses{QString(), QStringLiteral("pending"), QStringLiteral("approved"), QStringLiteral("running"),
                           QStringLiteral("completed"), QStringLiteral("failed"), QStringLiteral("rejected")};

QString statusColor(const QString& status)
{
    if (status == QLatin1String("completed"))
        return QStringLiteral("#00E676");
    if (status == QLatin1String("failed") || status == QLatin1String("rejected"))
        return QStringLiteral("#ED4245");
    if (status == QLatin1String("running") || status == QLatin1String("approved"))
        return QStringLiteral("#7C4DFF");
    return QStringLiteral("#72767D");
}

QVariantList options(const QStringList& values)
{
    QVariantList out;
    for (const QString& v : values)
        out.append(QVariantMap{{QStringLiteral("value"), v}, {QStringLiteral("text"), v.isEmpty() ? QStringLiteral("all") : v}});
    return out;
}
} // namespace

// The role names pair by position with the values rebuild puts in a row, so a role added or moved
// here must change there too.
DataRequestsModel::DataRequestsModel(QObject* parent)
    : QObject(parent),
      rows_({"requestId", "kind", "erasure", "status", "statusColor", "pending", "userId", "userHandle", "when",
             "pendingClusters", "note", "busy"})
{
}

ProviderContainer* DataRequestsModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void DataRequestsModel::componentComplete()
{
    // The load is put off to a microtask, and the model may be gone by then, hence the QPointer.
    scheduleMicrotask([self = QPointer<DataRequestsModel>(this)] {
        if (self)
            self->reload();
    });
}

void DataRequestsModel::setKindFilter(const QString& kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    emit changed();
    reload();
}

void DataRequestsModel::setStatusFilter(const QString& status)
{
    if (status == status_)
        return;
    status_ = status;
    emit changed();
    reload();
}

QVariantList DataRequestsModel::kindOptions() const { return options(kinds); }
QVariantList DataRequestsModel::statusOptions() const { return options(statuses); }

void DataRequestsModel::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    // The held list is enough to write the dates and labels anew, so no request is sent.
    rebuild();
}

void DataRequestsModel::reload()
{
    if (container())
        startGuarded(load());
}

QCoro::Task<void> DataRequestsModel::load()
{
    QPointer<DataRequestsModel> self(this);
    // Numbers this load. If the filter changes while load 4 is waiting, load 5 starts, and the
    // answer to 4 no longer matches generation_ and is dropped, even when it arrives last.
    const int generation = ++generation_;
    loading_ = true;
    error_.clear();
    emit changed();
    const std::optional<QString> kind = kind_.isEmpty() ? std::nullopt : std::optional<QString>(kind_);
    const std::optional<QString> status = status_.isEmpty() ? std::nullopt : std::optional<QString>(status_);
    std::optional<QList<AdminDataRequest>> list;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        const QList<QJsonObject> objects = co_await admin->listDataRequests(kind, status);
        QList<AdminDataRequest> read;
        for (const QJsonObject& o : objects)
            read.append(AdminDataRequest::fromJson(o));
        list = std::move(read);
    } catch (...) {
        failure = std::current_exception();
    }
    // self is tested first because generation_ is itself a member. A superseded load leaves
    // loading_ alone, since that flag now belongs to the newer one.
    if (!self || generation != generation_)
        co_return;
    loading_ = false;
    // After a failure the earlier rows stay in place beside the error text.
    if (!list) {
        error_ = errorTextFor(failure, tr("Could not load data requests"));
        emit changed();
        co_return;
    }
    list_ = std::move(*list);
    rebuild();
}

QCoro::Task<std::optional<QString>> DataRequestsModel::review(QString requestId, bool approve, std::optional<QString> note)
{
    QPointer<DataRequestsModel> self(this);
    // A second review of the same request while one is running does nothing and reports no
    // failure.
    if (busy_.contains(requestId))
        co_return std::nullopt;
    busy_.insert(requestId);
    rebuild();
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        if (approve)
            co_await admin->approveDataRequest(requestId);
        else
            co_await admin->rejectDataRequest(requestId, note);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    busy_.remove(requestId);
    if (failure) {
        rebuild();
        co_return errorTextFor(failure, approve ? tr("Approve failed") : tr("Reject failed"));
    }
    // Reads the list again with the current filters, so the row's new status comes from the
    // service, and a request that no longer fits the status filter drops out.
    co_await load();
    co_return std::nullopt;
}

void DataRequestsModel::approve(const QString& requestId)
{
    if (container())
        startGuarded(runReview(requestId, true, std::nullopt));
}

void DataRequestsModel::reject(const QString& requestId, const QString& note)
{
    if (container())
        startGuarded(runReview(requestId, false, note.isEmpty() ? std::nullopt : std::optional<QString>(note)));
}

// The strings are taken by value: the coroutine can go on after approve or reject has returned,
// when their reference arguments may be gone.
QCoro::Task<void> DataRequestsModel::runReview(QString requestId, bool approve, std::optional<QString> note)
{
    QPointer<DataRequestsModel> self(this);
    const std::optional<QString> failure = co_await review(requestId, approve, note);
    if (self && failure)
        ViewRoutines::instance()->showAppSnackBar(*failure, SnackBarOptions::error());
}

void DataRequestsModel::rebuild()
{
    const bool german = language_.startsWith(QLatin1String("de"));
    const AppDateFormatter fmt(Texts(german ? Language::German : Language::English),
                               container() ? container()->read(timezoneProvider) : std::optional<QString>());
    QList<KeyedRow> rows;
    // The busy value comes from busy_ and not from the answer, so a running review stays marked
    // when a reload replaces the list.
    for (const AdminDataRequest& r : list_)
        rows.append(KeyedRow{r.requestId,
                             {r.requestId, r.kind, r.kind == QLatin1String("erasure"), r.status, statusColor(r.status),
                              r.isPending(), r.userId, r.userHandle.value_or(QString()),
                              fmt.formatMessageTime(r.requestedAt.toQDateTime()),
                              r.pendingClusters.isEmpty() ? QString() : tr("Pending clusters: %1").arg(r.pendingClusters.join(QStringLiteral(", "))),
                              r.reviewNote.value_or(QString()), busy_.contains(r.requestId)}});
    rows_.apply(std::move(rows));
    emit changed();
}

} // namespace ch
