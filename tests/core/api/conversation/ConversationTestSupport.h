#pragma once

// Shared by the conversation endpoint tests: the real REST client against the local service,
// signed in as a user of the demo world, with the first community server selected.

#include "../ApiTestSupport.h"

#include "core/api/real/RealApiClient.h"

#include <QJsonDocument>

#include <memory>

namespace ch::test {

class ConversationHarness {
public:
    explicit ConversationHarness(DevServiceFixture& service) : service_(service)
    {
        session = std::make_shared<FakeSession>();
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session))});
        selectedUrl = std::make_shared<QString>(service.csUrls().value(0));
        api = std::make_unique<RealApiClient>(*container, [url = selectedUrl] { return *url; }, service.globalUrl());
        session->bare = api->bareGlobalClient().get();
        signInAs(service.demoUser()->userId);
    }

    void signInAs(const QString& userId)
    {
        const auto tokens = service_.signIn(userId);
        session->access = tokens.accessToken;
        session->refresh = tokens.refreshToken;
        session->signedIn = true;
    }

    // The id and base URL of the n-th community server of the world.
    QString serverId(int index) const
    {
        auto it = service_.world().servers().begin();
        std::advance(it, index);
        return it->serverId;
    }
    QString channelId(int serverIndex, const QString& name) const
    {
        auto it = service_.world().servers().begin();
        std::advance(it, serverIndex);
        for (const auto& channel : it->channels) {
            if (channel.name == name)
                return channel.channelId;
        }
        return {};
    }

    std::shared_ptr<FakeSession> session;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<QString> selectedUrl;
    std::unique_ptr<RealApiClient> api;

private:
    DevServiceFixture& service_;
};

// A task without a value, as one that runToEnd can wait for.
inline QCoro::Task<bool> finished(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

// JSON written with single quotes in place of double ones, so that it reads well in tables.
inline QByteArray jsonBytes(const char* singleQuoted)
{
    return QByteArray(singleQuoted).replace('\'', '"');
}
inline QString jsonText(const char* singleQuoted)
{
    return QString::fromUtf8(jsonBytes(singleQuoted));
}

inline QJsonValue parsedBody(const QByteArray& body)
{
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QString::fromUtf8(body));
}

}  // namespace ch::test
