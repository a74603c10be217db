#pragma once

// Shared by the conversation endpoint tests: the real REST client against the local service,
// signed in as a user of the demo world, with the first community server selected.

#include "support/DevServiceFixture.h"
#include "support/RequestJournal.h"
#include "support/SignedInApi.h"
#include "support/TaskRunner.h"

#include "core/api/ApiError.h"
#include "core/api/real/RealApiClient.h"

#include <QJsonDocument>

#include <iterator>
#include <memory>

namespace ch::test {

// The shared signed-in client, with the ids of the demo world the conversation tests call.
class ConversationHarness : public SignedInApi {
public:
    explicit ConversationHarness(DevServiceFixture& service) : SignedInApi(service), service_(service) {}

    // The id of the n-th community server of the world.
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

private:
    DevServiceFixture& service_;
};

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
