#pragma once

// What the local service's request journal recorded, looked up and written out for a test, and
// answers scripted for the next request to a path.

#include "support/DevServiceFixture.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace ch::test {

// Every recorded request that `matches`, in the order they arrived.
inline QList<devservice::JournalEntry> requestsWhere(DevServiceFixture& service,
                                                     const std::function<bool(const devservice::JournalEntry&)>& matches)
{
    QList<devservice::JournalEntry> out;
    for (const devservice::JournalEntry& entry : service.control().journal()) {
        if (matches(entry))
            out.append(entry);
    }
    return out;
}

// How many requests went to exactly `path` (still percent-encoded), with `method` unless empty.
inline int countRequests(DevServiceFixture& service, const QString& path, const QByteArray& method = {})
{
    return int(requestsWhere(service, [&](const devservice::JournalEntry& entry) {
                   return entry.path == path && (method.isEmpty() || entry.method == method);
               }).size());
}

// One request as a line: "GET /path?query @listener".
inline QString describeRequest(const devservice::JournalEntry& entry)
{
    QString line = QString::fromLatin1(entry.method) + u' ' + entry.path;
    if (!entry.query.isEmpty())
        line += u'?' + entry.query;
    return line + QStringLiteral(" @") + entry.listener;
}

// The whole journal, a request a line, for failure messages.
inline QString describeJournal(DevServiceFixture& service)
{
    QStringList lines;
    for (const devservice::JournalEntry& entry : service.control().journal())
        lines.append(describeRequest(entry));
    return lines.isEmpty() ? QStringLiteral("(no request)") : lines.join(u'\n');
}

// The one request the journal holds, or null when it holds none or more than one.
inline std::optional<devservice::JournalEntry> onlyRequest(DevServiceFixture& service)
{
    const QList<devservice::JournalEntry> journal = service.control().journal();
    if (journal.size() != 1)
        return std::nullopt;
    return journal.first();
}

// Answers the next request to `path` (a route pattern) with `reply` instead of the route: on
// `listener` only unless it is empty, after `delayMs`.
inline void scriptAnswer(DevServiceFixture& service, const QByteArray& method, const QString& path,
                         devservice::Reply reply, const QString& listener = {}, int delayMs = 0)
{
    service.control().injectFault(devservice::Fault{method, path, listener, 1, delayMs, false, std::move(reply)});
}

inline devservice::Reply answerJson(const QByteArray& json, int status = 200)
{
    return devservice::Reply::bytes(json, "application/json", status);
}

} // namespace ch::test
