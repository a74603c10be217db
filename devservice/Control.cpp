/*
 * Gives tests a handle on the running service: it pushes frames and drops connections through the
 * gateway hub, sets switches in parts of the world, and holds the injected faults and the request
 * journal. For ordinary requests the HTTP side calls takeFault first and record second, so an
 * entry can say whether a fault hit it. Faults are tried in the order they were injected, and
 * counted ones remove themselves when used up. World and hub are held by reference and must
 * outlive this object.
 */
#include "devservice/Control.h"

#include "devservice/world/GatewayData.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/VoiceData.h"
#include "devservice/world/WhisperSessions.h"

#include <QJsonArray>

namespace ch::devservice {

QByteArray JournalEntry::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QJsonObject JournalEntry::toJson() const
{
    // An array of name and value pairs, not an object keyed by name, so repeated headers and their
    // order survive.
    QJsonArray headerList;
    for (const auto& [key, value] : headers)
        headerList.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(key)},
                                      {QStringLiteral("value"), QString::fromUtf8(value)}});
    return QJsonObject{
        {QStringLiteral("received_at"), receivedAt.toString(Qt::ISODateWithMs)},
        {QStringLiteral("listener"), listener},
        {QStringLiteral("method"), QString::fromLatin1(method)},
        {QStringLiteral("path"), path},
        {QStringLiteral("query"), query},
        {QStringLiteral("headers"), headerList},
        {QStringLiteral("bearer"), bearer},
        {QStringLiteral("user_id"), userId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(userId)},
        {QStringLiteral("body"), QString::fromUtf8(body)},
        {QStringLiteral("faulted"), faulted},
    };
}

Control::Control(World& world, GatewayHub& gateway) : m_world(world), m_gateway(gateway)
{
    // The session commands (IDENTIFY, RESUME, HEARTBEAT, subscriptions) of every listener.
    m_world.part<GatewayData>().install(gateway);
    m_world.part<VoiceData>().install(gateway);
    m_world.part<WhisperSessions>().install(gateway);
}

void Control::setHeartbeatAcks(bool answer)
{
    m_world.part<GatewayData>().setHeartbeatAcks(answer);
}

int Control::pushMalformedFrames(const GatewayTarget& target)
{
    // Not JSON, JSON that is no object, an event whose field has the wrong kind, and bytes that
    // are not UTF-8.
    int reached = m_gateway.send(target, QStringLiteral("{\"t\":\"MESSAGE_CREATE\",\"d\":"));
    // The later frames go to the same target and their counts are dropped: the result counts
    // connections, not frames.
    m_gateway.send(target, QStringLiteral("[1,2,3]"));
    m_gateway.send(target, QStringLiteral("{\"t\":\"PRESENCE_UPDATE\",\"d\":{\"user_id\":5}}"));
    // Sent as binary because a QString could not carry the bytes 0xff 0xfe unchanged.
    m_gateway.sendBinary(target, QByteArray("\xff\xfe") + QByteArray("{\"t\":\"HELLO\"}"));
    return reached;
}

int Control::invalidateGatewaySessions(const GatewayTarget& target, bool resumable)
{
    return m_world.part<GatewayData>().invalidateSessions(m_gateway, target, resumable);
}

int Control::restartGateway()
{
    return m_world.part<GatewayData>().restart(m_gateway);
}

int Control::pushFrame(const QString& frame, const GatewayTarget& target)
{
    return m_gateway.send(target, frame);
}

int Control::dropGatewayConnections(const GatewayTarget& target)
{
    return m_gateway.drop(target);
}

int Control::injectFault(Fault fault)
{
    // Stored with count 0, the fault would never be used up, since takeFault only counts down from
    // values above 0.
    if (fault.count == 0)
        return 0;  // a fault for no request at all
    // Ids start at 1, which leaves 0 free to mean that nothing was added.
    const int id = m_nextFaultId++;
    PathPattern pattern(fault.path);
    // takeFault compares methods exactly and requests arrive with upper-case names, so "post" has
    // to become "POST" here.
    fault.method = fault.method.toUpper();
    m_faults.append(ActiveFault{id, std::move(fault), std::move(pattern)});
    return id;
}

void Control::removeFault(int id)
{
    m_faults.removeIf([id](const ActiveFault& active) { return active.id == id; });
}

void Control::clearFaults()
{
    // Heartbeat answers are not reset here; setHeartbeatAcks has its own switch.
    m_faults.clear();
    setSendsFail(false);
    setRewriteSentText(false);
}

void Control::setSendsFail(bool fail)
{
    m_world.part<MessageData>().setSendsFail(fail);
}

void Control::setRewriteSentText(bool rewrite)
{
    m_world.part<MessageData>().setRewriteSentText(rewrite);
}

std::optional<Fault> Control::takeFault(const QString& listener, const QByteArray& method, const QString& path)
{
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        ActiveFault& active = m_faults[i];
        const Fault& fault = active.fault;
        if (!fault.method.isEmpty() && fault.method != "*" && fault.method != method)
            continue;
        if (!fault.listener.isEmpty() && fault.listener != listener)
            continue;
        if (!active.pattern.matches(path))
            continue;
        // Copied before the count-down, because removeAt ends the life of what `fault` refers to.
        // With count 2 the first match leaves 1, the second reaches 0 and removes the fault, and a
        // third request passes untouched; -1 is never counted down.
        Fault taken = fault;
        if (active.fault.count > 0 && --active.fault.count == 0)
            m_faults.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

QList<JournalEntry> Control::takeJournal()
{
    QList<JournalEntry> taken;
    taken.swap(m_journal);
    return taken;
}

void Control::record(JournalEntry entry)
{
    // At 10000 entries the oldest makes room for the new one.
    if (m_journal.size() >= journalCapacity)
        m_journal.removeFirst();
    m_journal.append(std::move(entry));
}

}  // namespace ch::devservice
