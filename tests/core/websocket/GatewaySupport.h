#pragma once

// Helpers of the gateway client tests: what the local service's gateway received, what a client
// emitted, and events pushed the way REST changes push them.

#include "core/state/EventStream.h"
#include "core/websocket/GatewayConnectionState.h"
#include "core/websocket/GatewayEvent.h"
#include "devservice/Gateway.h"
#include "devservice/world/GatewayData.h"
#include "support/DevServiceFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(ch::GatewayConnectionState)

namespace ch {
// How QCOMPARE prints a state.
inline char* toString(GatewayConnectionState state)
{
    return qstrdup(qPrintable(stateName(state)));
}
} // namespace ch

namespace ch::test {

// Every frame the clients wrote to the local service, in order, with the connection it came on.
class ReceivedFrames {
public:
    explicit ReceivedFrames(devservice::GatewayHub& hub)
    {
        QObject::connect(&hub, &devservice::GatewayHub::frameReceived, &m_context,
                         [this](int id, const QString& frame) { m_frames.append({id, frame}); });
    }

    QStringList all() const
    {
        QStringList out;
        for (const auto& [id, frame] : m_frames)
            out.append(frame);
        return out;
    }
    // The "op" of every frame, in order.
    QStringList ops() const
    {
        QStringList out;
        for (const auto& [id, frame] : m_frames)
            out.append(QJsonDocument::fromJson(frame.toUtf8()).object().value(QLatin1String("op")).toString());
        return out;
    }
    QStringList withOp(const QString& op) const
    {
        QStringList out;
        for (const auto& [id, frame] : m_frames)
            if (QJsonDocument::fromJson(frame.toUtf8()).object().value(QLatin1String("op")).toString() == op)
                out.append(frame);
        return out;
    }
    int count(const QString& op) const { return int(withOp(op).size()); }
    void clear() { m_frames.clear(); }

private:
    QObject m_context;
    QList<QPair<int, QString>> m_frames;
};

// What one client emitted on its streams.
template <class Client>
struct Recorder {
    std::vector<GatewayEvent> events;
    QList<GatewayConnectionState> states;
    QList<std::optional<std::int64_t>> pings;
    Subscription eventSub, stateSub, pingSub;

    explicit Recorder(Client& client)
        : eventSub(client.events().listen([this](const GatewayEvent& e) { events.push_back(e); })),
          stateSub(client.connectionState().listen([this](GatewayConnectionState s) { states.append(s); })),
          pingSub(client.pingStream().listen([this](const std::optional<std::int64_t>& p) { pings.append(p); }))
    {
    }

    template <class E>
    int count() const
    {
        int n = 0;
        for (const GatewayEvent& e : events)
            n += std::holds_alternative<E>(e) ? 1 : 0;
        return n;
    }
    // The "message_id" of every MESSAGE_CREATE, in order of arrival.
    QStringList messageIds() const
    {
        QStringList ids;
        for (const GatewayEvent& e : events)
            if (const auto* created = std::get_if<MessageCreateEvent>(&e))
                ids.append(created->data.value(QLatin1String("message_id")).toString());
        return ids;
    }
    bool waitFor(const std::function<bool()>& condition, int ms = 10000) { return QTest::qWaitFor(condition, ms); }
};

// A MESSAGE_CREATE for a channel of a community server, as the message routes publish it.
inline int publishMessage(DevServiceFixture& fixture, const QString& serverId, const QString& channelId,
                          const QString& messageId)
{
    const QJsonObject data{{QStringLiteral("message_id"), messageId},
                           {QStringLiteral("channel_id"), channelId},
                           {QStringLiteral("server_id"), serverId},
                           {QStringLiteral("content"), QStringLiteral("hello ") + messageId}};
    return fixture.world().part<devservice::GatewayData>().publishToChannel(fixture.service().gateway(), serverId,
                                                                            channelId, QStringLiteral("MESSAGE_CREATE"), data);
}

// Drops every gateway connection and waits until the service holds none, so that the next test
// starts on a quiet gateway.
inline bool restartGateway(DevServiceFixture& fixture)
{
    fixture.control().restartGateway();
    return QTest::qWaitFor([&] { return fixture.service().gateway().connections().isEmpty(); }, 5000);
}

// Ids that sort in the order they were made, as the message ids of a real server do.
inline QString orderedId(int n)
{
    return QStringLiteral("m%1").arg(n, 6, 10, QLatin1Char('0'));
}

} // namespace ch::test
