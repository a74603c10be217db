/*
 * Turns reported failures into scrubbed, stamped records and passes them to a sink. One mutex
 * guards the sink, the list of reports waiting for it and the known secret values. Until a sink is
 * installed, records queue up to a limit, and installing one replays them. Scrubbing takes that
 * same non-recursive mutex, so it must run while the caller does not hold it.
 */
#include "core/diagnostics/ClientErrorReporter.h"

#include "core/diagnostics/Platform.h"
#include "core/diagnostics/Scrub.h"
#include "core/utils/BuildInfo.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QSysInfo>

#include <algorithm>

namespace ch {
namespace {

// The mutex guards the three fields after it. `secrets` maps the caller's name to the value, so
// registering a name again replaces its old value.
struct ReporterState {
    QMutex mutex;
    ClientErrorSink sink;
    QList<ClientError> pending;
    QHash<QString, QString> secrets;
};

ReporterState& state()
{
    static ReporterState s;
    return s;
}

// Shorter values would replace ordinary words; tokens are much longer.
constexpr int minSecretLength = 8;

QString replaceKnownSecrets(QString text)
{
    QStringList values;
    {
        QMutexLocker lock(&state().mutex);
        // Work on a copy, so the lock is not held during the text replacement.
        values = state().secrets.values();
    }
    // Longest first, in case one value contains another. With "abcdefgh" and "abcdefgh12",
    // replacing the shorter first would leave "[redacted]12" and the longer would no longer match.
    std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& value : std::as_const(values))
        text.replace(value, QStringLiteral("[redacted]"));
    return text;
}

} // namespace

QString scrubText(const QString& text)
{
    // Cutting comes last: a cut through the middle of a token could leave a piece that no longer
    // matches. The marker is added after the cut, so a long text ends up 12 characters over the
    // limit, at 16,396.
    QString out = scrubSecrets(replaceKnownSecrets(text));
    if (out.size() > maxScrubbedLength) {
        out.truncate(maxScrubbedLength);
        out += QStringLiteral("…[truncated]");
    }
    return out;
}

QVariant scrubContextValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return scrubText(value.toString());
    // Bytes are read as UTF-8 and come out as a string, so the text rules apply to them too.
    case QMetaType::QByteArray: return scrubText(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QVariantMap: {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), scrubContextValue(it.value()));
        return out;
    }
    // A hash comes back as a map, and below a string list comes back as a variant list, so
    // container types may change although their structure does not.
    case QMetaType::QVariantHash: {
        QVariantMap out;
        const QVariantHash map = value.toHash();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), scrubContextValue(it.value()));
        return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QVariantList out;
        for (const QVariant& element : value.toList())
            out.append(scrubContextValue(element));
        return out;
    }
    default: return value;
    }
}

QJsonObject scrubContext(const QVariantMap& context)
{
    QVariantMap scrubbed;
    for (auto it = context.cbegin(); it != context.cend(); ++it)
        scrubbed.insert(it.key(), scrubContextValue(it.value()));
    return QJsonObject::fromVariantMap(scrubbed);
}

void setKnownSecret(const QString& name, const QString& value)
{
    QMutexLocker lock(&state().mutex);
    // A value under 8 characters also removes what was stored under the name, so passing an empty
    // one is enough to forget it.
    if (value.size() < minSecretLength)
        state().secrets.remove(name);
    else
        state().secrets.insert(name, value);
}

void clearKnownSecrets()
{
    QMutexLocker lock(&state().mutex);
    state().secrets.clear();
}

bool isExpectedError(const ReportedError& report)
{
    // The prefix catches failures that reach the reporter without the `expected` flag, such as
    // plain texts.
    return report.expected || report.message.startsWith(QLatin1String("LiveKit Exception:"));
}

std::optional<ClientError> makeClientError(const ReportedError& report)
{
    if (!report.force && isExpectedError(report))
        return std::nullopt;
    QVariantMap context;
    if (!report.where.isEmpty())
        context.insert(QStringLiteral("where"), report.where);
    // Inserted after `where`, so an entry of that name in contextData replaces it.
    for (auto it = report.contextData.cbegin(); it != report.contextData.cend(); ++it)
        context.insert(it.key(), it.value());

    ClientError error;
    error.ts = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    error.level = report.level.isEmpty() ? QStringLiteral("error") : report.level;
    error.errorType = report.errorType.isEmpty() ? QStringLiteral("Unknown") : report.errorType;
    error.message = scrubText(report.message);
    if (!report.stackTrace.isEmpty())
        error.stackTrace = scrubText(report.stackTrace);
    if (!context.isEmpty())
        error.context = scrubContext(context);
    // An unknown build fact leaves its field unset, and so out of the JSON, instead of storing an
    // empty text.
    if (const QString build = BuildInfo::buildNumber(); !build.isEmpty())
        error.buildNumber = build;
    if (const QString commit = BuildInfo::commit(); !commit.isEmpty())
        error.gitSha = commit;
    error.platform = platformName();
    error.osVersion = QSysInfo::prettyProductName();
    error.appEnv = QStringLiteral("live");
    return error;
}

void submitClientError(const ReportedError& report) noexcept
{
    try {
        // Built before the lock is taken, because scrubText locks the same mutex and would
        // deadlock.
        std::optional<ClientError> error = makeClientError(report);
        if (!error)
            return;
        ClientErrorSink sink;
        {
            QMutexLocker lock(&state().mutex);
            sink = state().sink;
            // Checking for a sink and queueing happen under one lock, so a sink installed at the
            // same moment either is seen here or finds this report in the list. When 50 are
            // waiting, the oldest makes room.
            if (!sink) {
                if (state().pending.size() >= maxPendingClientErrors)
                    state().pending.removeFirst();
                state().pending.append(*error);
                return;
            }
        }
        // Called without the lock, so a sink may use this reporter's functions itself.
        sink(*error);
    } catch (...) {
        // Reporting cannot fail from the caller's point of view.
    }
}

void installClientErrorSink(ClientErrorSink sink)
{
    QList<ClientError> replay;
    {
        QMutexLocker lock(&state().mutex);
        // Setting the sink and taking the list in one step means no report is both queued and
        // sent. The replay runs unlocked, so a new report from another thread can reach the sink
        // ahead of older ones.
        state().sink = sink;
        replay.swap(state().pending);
    }
    // With an empty sink the reports just taken are discarded, and later ones queue again.
    if (!sink)
        return;
    for (const ClientError& error : std::as_const(replay)) {
        try {
            sink(error);
        } catch (...) {
        }
    }
}

void resetClientErrorSink()
{
    QMutexLocker lock(&state().mutex);
    state().sink = nullptr;
    state().pending.clear();
}

QList<ClientError> pendingClientErrors()
{
    QMutexLocker lock(&state().mutex);
    return state().pending;
}

} // namespace ch
