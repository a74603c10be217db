#pragma once

// A stand-in for the authentication notifier's session, for the tests of the REST client.

#include "core/api/ApiError.h"
#include "core/api/AuthSession.h"
#include "core/api/HttpClient.h"

#include <QJsonObject>

#include <functional>

namespace ch::test {

// A session that refreshes on the bare client and signs out on the given client, as the
// authentication notifier will, and counts both.
class FakeSession final : public AuthSession {
public:
    QString access;
    QString refresh;
    bool signedIn = true;
    int refreshCalls = 0;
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
