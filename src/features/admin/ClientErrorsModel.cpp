/*
 * Drives a list of client error groups and the detail of one selected group, each with its own
 * loading flag and error text. Filter and sort changes restart the list load, open() loads a
 * detail, and a successful resolve or reopen refreshes both. Since requests can overlap, a reply
 * is used only if it still matches: the list compares a generation number, the detail compares the
 * selected fingerprint.
 */
#include "features/admin/ClientErrorsModel.h"

#include "core/api/AdminApi.h"
#include "core/api/real/RealApiClient.h"
#include "core/diagnostics/GuardedTask.h"
#include "core/locale/AppDateFormatter.h"
#include "core/locale/TimezoneNotifier.h"
#include "core/state/Microtask.h"
#include "core/state/ProviderContainer.h"
#include "core/ui/ErrorText.h"
#include "core/ui/ViewRoutines.h"
#include "features/admin/AdminNotifier.h"
#include "models/AdminTelemetry.h"

#include <QPointer>

namespace ch {

namespace {
QString joined(const std::optional<QString>& platform, const std::optional<QString>& build)
{
    // Absent and empty parts are skipped, so a platform "ios" without a build gives "ios" with no
    // separator, and two missing parts give an empty string.
    QStringList parts;
    if (platform && !platform->isEmpty())
        parts.append(*platform);
    if (build && !build->isEmpty())
        parts.append(*build);
    return parts.join(QStringLiteral(" · "));
}
} // namespace

ClientErrorsModel::ClientErrorsModel(QObject* parent)
    : QObject(parent),
      groups_({"fingerprint", "message", "lastUserId", "count", "users", "platformBuild", "resolved", "lastSeen"}),
      events_({"when", "platformBuild", "userId", "userHandle", "stack"})
{
}

ClientErrorsModel::~ClientErrorsModel() = default;

ProviderContainer* ClientErrorsModel::container()
{
    if (!container_ && ProviderContainer::hasApp())
        container_ = &ProviderContainer::app();
    return container_;
}

void ClientErrorsModel::componentComplete()
{
    scheduleMicrotask([self = QPointer<ClientErrorsModel>(this)] {
        if (self)
            self->reload();
    });
}

void ClientErrorsModel::setSort(const QString& sort)
{
    if (sort_ == sort)
        return;
    sort_ = sort;
    emit changed();
    reload();
}

QString ClientErrorsModel::status() const
{
    if (!resolved_)
        return QStringLiteral("all");
    return *resolved_ ? QStringLiteral("resolved") : QStringLiteral("unresolved");
}

void ClientErrorsModel::setStatus(const QString& status)
{
    // No value means no filter. Any text other than "all" and "resolved" selects the unresolved
    // groups.
    const std::optional<bool> next = status == QLatin1String("all") ? std::nullopt
                                                                     : std::optional<bool>(status == QLatin1String("resolved"));
    if (next == resolved_)
        return;
    resolved_ = next;
    emit changed();
    reload();
}

void ClientErrorsModel::setLanguage(const QString& language)
{
    if (language_ == language)
        return;
    language_ = language;
    // No reload here: list rows and details already built keep their text, and the new language
    // applies from the next reply on.
    emit changed();
}

void ClientErrorsModel::reload()
{
    if (container())
        startGuarded(runList());
}

QCoro::Task<void> ClientErrorsModel::runList()
{
    QPointer<ClientErrorsModel> self(this);
    // Lets the newest load win. If the sort changes while load 1 is pending, load 2 raises the
    // counter to 2; reply 1 then finds 1 != 2 and is dropped, and loading_ stays true until load 2
    // ends.
    const int generation = ++listGeneration_;
    loading_ = true;
    error_.clear();
    emit changed();
    const QString build = build_.trimmed();
    const QString platform = platform_.trimmed();
    std::optional<ClientErrorGroupPage> page;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        // A filter left blank, or holding only spaces, is sent as no filter rather than as an
        // empty string to match.
        const std::optional<QString> b = build.isEmpty() ? std::nullopt : std::optional<QString>(build);
        const std::optional<QString> p = platform.isEmpty() ? std::nullopt : std::optional<QString>(platform);
        const std::optional<bool> resolved = resolved_;
        const QString sort = sort_;
        page = ClientErrorGroupPage::fromJson(co_await admin->listClientErrorGroups(b, p, resolved, sort));
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer must be tested first, because listGeneration_ is a member and is gone with the
    // object.
    if (!self || generation != listGeneration_)
        co_return;
    loading_ = false;
    // On failure the groups of the previous load remain listed beside the error text.
    if (!page) {
        error_ = errorTextFor(failure, tr("Could not load client errors — please try again"));
        emit changed();
        co_return;
    }
    const bool german = language_.startsWith(QLatin1String("de"));
    const AppDateFormatter fmt(Texts(german ? Language::German : Language::English), container()->read(timezoneProvider));
    QList<KeyedRow> rows;
    for (const ClientErrorGroup& g : page->groups)
        rows.append(KeyedRow{g.fingerprint,
                             {g.fingerprint, g.sampleMessage.value_or(QString()), g.lastUserId.value_or(QString()),
                              g.count, g.distinctUsers, joined(g.lastPlatform, g.lastBuild), g.resolvedAt.has_value(),
                              fmt.formatRelative(g.lastSeen.toQDateTime())}});
    groups_.apply(std::move(rows));
    emit changed();
}

void ClientErrorsModel::open(const QString& fingerprint)
{
    // Set before the request starts, since runDetail() compares its own fingerprint with this one
    // when the reply arrives. The old detail is cleared at once so that it never shows under the
    // new selection.
    selected_ = fingerprint;
    detailLoading_ = true;
    detailError_.clear();
    detailMap_.clear();
    events_.apply({});
    emit changed();
    if (container())
        startGuarded(runDetail(fingerprint));
}

void ClientErrorsModel::closeDetail()
{
    // With no selection a pending runDetail() drops its reply. It then returns before it resets
    // detailLoading_, so the flag has to be cleared here.
    selected_.reset();
    detailMap_.clear();
    detailError_.clear();
    detailLoading_ = false;
    events_.apply({});
    emit changed();
}

// The fingerprint is taken by value because the coroutine outlives the call, and a reference could
// dangle once it resumes.
QCoro::Task<void> ClientErrorsModel::runDetail(QString fingerprint)
{
    QPointer<ClientErrorsModel> self(this);
    std::optional<ClientErrorGroupDetail> detail;
    std::exception_ptr failure;
    try {
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        detail = ClientErrorGroupDetail::fromJson(co_await admin->getClientErrorGroup(fingerprint));
    } catch (...) {
        failure = std::current_exception();
    }
    // A reply for a group the operator has left is dropped.
    if (!self || selected_ != fingerprint)
        co_return;
    detailLoading_ = false;
    if (detail)
        showDetail(*detail);
    else
        detailError_ = adminFailureText(failure);
    emit changed();
}

void ClientErrorsModel::showDetail(const ClientErrorGroupDetail& d)
{
    const bool german = language_.startsWith(QLatin1String("de"));
    const AppDateFormatter fmt(Texts(german ? Language::German : Language::English), container()->read(timezoneProvider));
    // A group with 12 events, 3 users, platform "ios" and no build or environment gives the chips
    // "12 events", "3 users" and "ios".
    QStringList chips{tr("%1 events").arg(d.count), tr("%1 users").arg(d.distinctUsers)};
    for (const std::optional<QString>& v : {d.lastPlatform, d.lastBuild, d.lastAppEnv})
        if (v && !v->isEmpty())
            chips.append(*v);
    // Missing optional values become empty strings, so QML finds the same keys for every loaded
    // group.
    detailMap_ = QVariantMap{
        {QStringLiteral("fingerprint"), d.fingerprint},
        {QStringLiteral("message"), d.sampleMessage.value_or(QString())},
        {QStringLiteral("resolved"), d.resolvedAt.has_value()},
        {QStringLiteral("chips"), chips},
        {QStringLiteral("firstSeen"), fmt.formatDate(d.firstSeen.toQDateTime())},
        {QStringLiteral("lastSeen"), fmt.formatDate(d.lastSeen.toQDateTime())},
        {QStringLiteral("resolvedAt"), d.resolvedAt ? fmt.formatDate(d.resolvedAt->toQDateTime()) : QString()},
        {QStringLiteral("notes"), d.notes.value_or(QString())},
        {QStringLiteral("stack"), d.sampleStack.value_or(QString())},
    };
    QList<KeyedRow> rows;
    for (qsizetype i = 0; i < d.events.size(); ++i) {
        const ClientErrorEvent& e = d.events[i];
        rows.append(KeyedRow{QString::number(i),
                             {fmt.formatDate(e.ts.toQDateTime()), joined(e.platform, e.build), e.userId.value_or(QString()),
                              e.userHandle.value_or(QString()), e.stack.value_or(QString())}});
    }
    events_.apply(std::move(rows));
}

void ClientErrorsModel::resolve(const QString& notes)
{
    // busy_ is shared with unresolve(), so one change at a time is sent, whichever direction it
    // takes.
    if (!selected_ || busy_ || !container())
        return;
    const QString trimmed = notes.trimmed();
    startGuarded(runResolve(*selected_, true, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed)));
}

void ClientErrorsModel::unresolve()
{
    if (selected_ && !busy_ && container())
        startGuarded(runResolve(*selected_, false, std::nullopt));
}

QCoro::Task<void> ClientErrorsModel::runResolve(QString fingerprint, bool resolved, std::optional<QString> notes)
{
    QPointer<ClientErrorsModel> self(this);
    // A QCoro task runs at once up to its first suspension, so busy_ is already set when resolve()
    // or unresolve() returns, and a second click finds it.
    busy_ = true;
    emit changed();
    std::exception_ptr failure;
    try {
        // The parsed result is discarded; parsing serves only to let a malformed reply count as a
        // failure.
        std::unique_ptr<AdminApi> admin = container()->read(apiClientProvider)->admin();
        (void)ClientErrorResolveResult::fromJson(co_await admin->resolveClientErrorGroup(fingerprint, resolved, notes));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    busy_ = false;
    emit changed();
    // A failed change is reported in a snack bar and leaves the list and the open detail as they
    // were.
    if (failure) {
        const QString fallback = resolved ? tr("Could not resolve the error group — please try again")
                                          : tr("Could not reopen the error group — please try again");
        ViewRoutines::instance()->showAppSnackBar(errorTextFor(failure, fallback), SnackBarOptions::error());
        co_return;
    }
    // Both views show the resolved mark, and under a status filter the group may now belong in or
    // out of the list, so detail and list are both fetched again.
    open(fingerprint);
    reload();
}

} // namespace ch
