#pragma once

// Shared by the REST frame tests: the local service with an echo route, on top of the shared
// stand-in session, task runner and journal look-ups.

#include "core/api/ApiError.h"
#include "core/api/HttpClient.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "support/DevServiceFixture.h"
#include "support/FakeSession.h"
#include "support/RequestJournal.h"
#include "support/TaskRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <variant>

namespace ch::test {

// Echoes what arrived: {"method", "path", "param", "query", "body", "contentType", "signedIn",
// "listener"}; answered on every listener for GET, POST, PUT, PATCH and DELETE, at
// "/api/v1/test/echo" and "/api/v1/test/echo/:id". "/api/v1/test/private" needs a valid bearer.
inline void addTestRoutes(devservice::Router& router)
{
    using namespace devservice;
    const auto echo = [](RequestContext& c) {
        return Reply::json(QJsonObject{
            {QStringLiteral("method"), QString::fromLatin1(c.method)},
            {QStringLiteral("path"), c.path},
            {QStringLiteral("param"), c.param(QStringLiteral("id"))},
            {QStringLiteral("query"), c.query.toString(QUrl::FullyEncoded)},
            {QStringLiteral("body"), QString::fromUtf8(c.body)},
            {QStringLiteral("contentType"), QString::fromLatin1(c.header("Content-Type"))},
            {QStringLiteral("signedIn"), !c.userId.isEmpty()},
            {QStringLiteral("listener"), c.listener.id},
        });
    };
    for (const QByteArray method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
        router.add(Backend::Any, method, QStringLiteral("/api/v1/test/echo"), Access::Public, echo);
        router.add(Backend::Any, method, QStringLiteral("/api/v1/test/echo/:id"), Access::Public, echo);
        router.add(Backend::Any, method, QStringLiteral("/api/v1/test/private"), Access::SignedIn, echo);
    }
}

} // namespace ch::test
