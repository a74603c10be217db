/*
 * Fetches the account's sessions, keeps them as list rows and ends sessions on request. Loading
 * and revoking run as detached coroutines: load() fetches a list and hands it to setSessions(),
 * which merges it into the rows, while a successful revoke shows a snack bar and calls load()
 * again. Row texts are worked out in data() from the stored sessions and now_, the moment of the
 * last merge. stateChanged() covers the loading flag, the error and the counts, which the row
 * signals do not announce.
 */
#include "features/settings/SessionsModel.h"

#include <chrono>

#include "core/api/ApiError.h"
#include "core/api/real/RealSessionApi.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "features/settings/SessionText.h"
#include "features/settings/SettingsModel.h"
#include "features/settings/SettingsLog.h"

using namespace std::chrono_literals;

namespace ch {

SessionsModel::SessionsModel(QObject* parent) : QAbstractListModel(parent), now_(QDateTime::currentDateTime()) {}

SessionsModel::~SessionsModel() = default;

// Falls back to the application's container on first need, unless one was set before. It returns
// null while there is neither, and load(), revoke() and revokeAll() then start nothing; the
// coroutines rely on that check and use container_ directly.
ProviderContainer* SessionsModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void SessionsModel::componentComplete()
{
    load();
}

int SessionsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(sessions_.size());
}

QVariant SessionsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(sessions_.size()))
        return {};
    const ActiveSession& s = sessions_[size_t(index.row())];
    switch (role) {
    case SessionIdRole:
        return s.id();
    case DeviceNameRole:
        return s.deviceName();
    case DetailsRole:
        return s.os() + QStringLiteral(" · ") + s.browser();
    case LocationRole:
        return SessionText::location(s.city(), s.country(), s.ipAddress());
    case SignedInRole:
        return SessionText::relativeTime(s.createdAt().toQDateTime(), now_);
    case LastActiveRole:
        return SessionText::relativeTime(s.lastUsedAt().toQDateTime(), now_);
    case IsCurrentRole:
        return s.isCurrent();
    case DeviceRole:
        return int(SessionText::deviceOf(s.os()));
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionsModel::roleNames() const
{
    return {{SessionIdRole, "sessionId"},   {DeviceNameRole, "deviceName"}, {DetailsRole, "details"},
            {LocationRole, "location"},     {SignedInRole, "signedIn"},     {LastActiveRole, "lastActive"},
            {IsCurrentRole, "isCurrent"},   {DeviceRole, "device"}};
}

int SessionsModel::otherCount() const
{
    return int(std::count_if(sessions_.begin(), sessions_.end(), [](const ActiveSession& s) { return !s.isCurrent(); }));
}

// Applies the new list as row changes: rows whose session is gone are removed, new sessions are
// inserted where they stand, kept ones are updated in place. When the kept sessions changed their
// order the list is reset instead.
void SessionsModel::setSessions(const QList<ActiveSession>& next)
{
    // One moment for all rows, so that their relative times agree with each other; data() measures
    // against it and not against the running clock.
    now_ = QDateTime::currentDateTime();
    QSet<QString> nextIds;
    for (const ActiveSession& s : next)
        nextIds.insert(s.id());
    // From the last row up, so that an erase does not shift the rows still to be checked.
    for (int row = int(sessions_.size()) - 1; row >= 0; --row) {
        if (nextIds.contains(sessions_[size_t(row)].id()))
            continue;
        beginRemoveRows({}, row, row);
        sessions_.erase(sessions_.begin() + row);
        endRemoveRows();
    }
    for (int row = 0; row < int(next.size()); ++row) {
        const ActiveSession& s = next[row];
        // At this point the rows before `row` already match `next`. After the removals above, each
        // remaining old session also occurs somewhere in `next`.
        if (row < int(sessions_.size()) && sessions_[size_t(row)].id() == s.id()) {
            sessions_[size_t(row)] = s;
            emit dataChanged(index(row), index(row));
            continue;
        }
        // The wanted session exists but stands further down, so the order changed. With rows A, B
        // and a new list B, A, row 0 holds A while B is found at row 1, which leads to the reset.
        // Inserting B here instead would show it twice.
        const bool keptLater = std::any_of(sessions_.begin() + row, sessions_.end(),
                                           [&](const ActiveSession& kept) { return kept.id() == s.id(); });
        if (keptLater) {
            beginResetModel();
            sessions_.assign(next.begin(), next.end());
            endResetModel();
            break;
        }
        // New sessions that stand together arrive as one insert (a first load is a single one).
        int end = row + 1;
        while (end < int(next.size())
               && std::none_of(sessions_.begin() + row, sessions_.end(),
                               [&](const ActiveSession& kept) { return kept.id() == next[end].id(); }))
            ++end;
        // Example: rows A, D and a new list A, B, C, D. At row 1 `end` stops at 3, rows 1 to 2 are
        // announced and inserted, and `row` becomes 2, so the loop goes on with D at row 3. The
        // announced range must match the inserted elements exactly, or attached views lose track
        // of the rows.
        beginInsertRows({}, row, end - 1);
        sessions_.insert(sessions_.begin() + row, next.begin() + row, next.begin() + end);
        endInsertRows();
        row = end - 1;
    }
    // Relative times are taken anew from now.
    if (!sessions_.empty())
        emit dataChanged(index(0), index(int(sessions_.size()) - 1), {SignedInRole, LastActiveRole});
    // Also tells bindings that loading_ was cleared, since runLoad() emits nothing itself on
    // success.
    emit stateChanged();
}

void SessionsModel::load()
{
    if (container())
        startDetached(runLoad());
}

QCoro::Task<void> SessionsModel::runLoad()
{
    // The model can be destroyed while the request is awaited. The guard is a local of the
    // coroutine and outlives it, so it is tested before a member is touched again.
    QPointer<SessionsModel> self(this);
    loading_ = true;
    error_.clear();
    emit stateChanged();
    std::exception_ptr failure;
    QList<ActiveSession> sessions;
    try {
        const std::shared_ptr<SessionApi> api = container_->read(sessionApiProvider);
        sessions = co_await api->getSessions();
    } catch (...) {
        // Kept for later, so that a single test of `self` covers success and failure alike.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    loading_ = false;
    if (failure) {
        try {
            // Thrown again only to sort it by type: an ApiError brings its own message, anything
            // else gets the general one. The rows of the previous load stay in place.
            std::rethrow_exception(failure);
        } catch (const ApiError& e) {
            error_ = e.message();
        } catch (...) {
            error_ = tr("Failed to load sessions");
        }
        emit stateChanged();
        co_return;
    }
    setSessions(sessions);
}

void SessionsModel::revoke(const QString& sessionId)
{
    if (container())
        startDetached(runRevoke(sessionId));
}

void SessionsModel::revokeAll()
{
    if (container())
        startDetached(runRevoke(std::nullopt));
}

// No id means all other sessions. The id is taken by value because the coroutine outlives the
// call, and a reference to the caller's string could dangle after the first suspension.
QCoro::Task<void> SessionsModel::runRevoke(std::optional<QString> sessionId)
{
    QPointer<SessionsModel> self(this);
    const bool one = sessionId.has_value();
    std::exception_ptr failure;
    try {
        const std::shared_ptr<SessionApi> api = container_->read(sessionApiProvider);
        if (one)
            co_await api->revokeSession(*sessionId);
        else
            co_await api->revokeAllSessions();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    ViewRoutines& ui = *ViewRoutines::instance();
    if (!failure) {
        ui.showAppSnackBar(one ? tr("Session revoked") : tr("All other sessions revoked"), SnackBarOptions::success());
        // The rows are not edited here; the revoked session disappears when the reloaded list is
        // merged. After a failure the list is left as it is.
        load();
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& e) {
        ui.showAppSnackBar(e.message(), SnackBarOptions::error());
    } catch (...) {
        ui.showAppSnackBar(one ? tr("Could not revoke the session — please try again")
                               : tr("Could not revoke the other sessions — please try again"),
                           SnackBarOptions::error(4s));
    }
}

} // namespace ch
