#pragma once

// Shared by the REST frame tests: the local service with an echo route, a fake session that
// refreshes and signs out against it, and a way to run a request to its end.

#include "core/api/ApiError.h"
#include "core/api/AuthSession.h"
#include "core/api/HttpClient.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "support/DevServiceFixture.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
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

// Runs a task to its end: the answer, or the failure it threw.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    bool ok() const { return value.has_value(); }
    template <class E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

namespace detail {
template <class T>
QCoro::Task<void> settle(QCoro::Task<T> task, Outcome<T>& out, QEventLoop& loop, bool& done)
{
    try {
        out.value = co_await std::move(task);
    } catch (...) {
        out.error = std::current_exception();
    }
    done = true;
    loop.quit();
}
} // namespace detail

// (QCoro::waitFor never returns when the task throws, hence this.)
template <class T>
Outcome<T> runToEnd(QCoro::Task<T> task)
{
    Outcome<T> out;
    QEventLoop loop;
    bool done = false;
    auto settling = detail::settle(std::move(task), out, loop, done);
    if (!done)
        loop.exec();
    return out;
}

// A session that refreshes on the bare client and signs out on the given client, as the
// authentication notifier will, and counts both.
class FakeSession final : public AuthSession {
public:
    QString access;
    QString refresh;
    bool signedIn = true;
    int refreshCalls = 0;
    int logoutCalls = 0;
    HttpClient* bare = nullptr;          // the refresh goes here
    HttpClient* logoutClient = nullptr;  // POST /api/v1/auth/logout goes here (may be null)
    std::function<void()> duringRefresh;  // runs while the refresh is on the wire

    QString accessToken() const override { return access; }
    QString authStateName() const override
    {
        return signedIn ? QStringLiteral("AuthAuthenticated") : QStringLiteral("AuthUnauthenticated");
    }

    QCoro::Task<QString> refreshToken() override
    {
        ++refreshCalls;
        if (refresh.isEmpty())
            throw NoRefreshToken();
        auto pending = bare->post(QStringLiteral("/api/v1/auth/refresh"),
                                  HttpBody::json(QJsonObject{{QStringLiteral("refresh_token"), refresh},
                                                             {QStringLiteral("rotate"), false}}));
        if (duringRefresh)
            duringRefresh();
        const HttpResponse answer = co_await std::move(pending);
        const QJsonObject body = answer.data.toObject();
        refresh = body.value(QStringLiteral("refresh_token")).toString();
        access = body.value(QStringLiteral("access_token")).toString();
        co_return QString(access);  // a copy: QCoro moves from what co_return names
    }

    QCoro::Task<void> logout() override
    {
        if (!signedIn)
            co_return;
        ++logoutCalls;
        if (logoutClient) {
            try {
                co_await logoutClient->post(QStringLiteral("/api/v1/auth/logout"));
            } catch (...) {
                // the sign-out goes on whatever the server says
            }
        }
        access.clear();
        refresh.clear();
        signedIn = false;
    }
};

inline int countRequests(DevServiceFixture& service, const QString& path, const QByteArray& method = {})
{
    int n = 0;
    for (const auto& entry : service.control().journal()) {
        if (entry.path == path && (method.isEmpty() || entry.method == method))
            ++n;
    }
    return n;
}

} // namespace ch::test
