#pragma once

// A stand-in for the authentication notifier's session, for the tests of the REST client.

#include "core/api/ApiError.h"
#include "core/api/AuthSession.h"
#include "core/api/HttpClient.h"
#include "core/auth/RefreshFlight.h"

#include <QJsonObject>

#include <functional>

namespace ch::test {

// A session that refreshes on the bare client and signs out on the given client, as the
// authentication notifier does, and counts both. Overlapping refreshes share one request, as the
// notifier's do (two gateways told at once that their sessions are over each ask for one).
class FakeSession final : public AuthSession {
public:
    QString access;
    QString refresh;
    bool signedIn = true;
    int refreshCalls = 0;     // refresh requests sent
    int refreshRequests = 0;  // callers asking for one
    int logoutCalls = 0;
    int refreshesInFlight = 0;  // a test waits for these before it ends the client they use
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
        ++refreshRequests;
        std::shared_ptr<RefreshFlight> flight = flight_;
        if (!flight) {
            flight = std::make_shared<RefreshFlight>();
            flight_ = flight;
            runRefresh(flight);
        }
        co_await flight->wait();
        if (flight->error)
            std::rethrow_exception(flight->error);
        QString token = flight->token;  // a copy: the other waiters read it too
        co_return token;
    }

private:
    std::shared_ptr<RefreshFlight> flight_;

    QCoro::Task<void> runRefresh(std::shared_ptr<RefreshFlight> flight)
    {
        try {
            flight->token = co_await doRefresh();
        } catch (...) {
            flight->error = std::current_exception();
        }
        if (flight_ == flight)
            flight_.reset();
        flight->finish();
    }

    QCoro::Task<QString> doRefresh()
    {
        ++refreshCalls;
        if (refresh.isEmpty())
            throw NoRefreshToken();
        ++refreshesInFlight;
        struct Landed {
            int& count;
            ~Landed() { --count; }
        } landed{refreshesInFlight};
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

public:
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

} // namespace ch::test
