#pragma once

// A burst of messages into one channel while the reader's gateway is restarted and its sessions
// are invalidated (not resumable) again and again; afterwards the reader's open conversation and
// its cache are compared with the service's history of the channel: nothing may be lost,
// doubled or out of order. The suite runs a short one, bench/conversation_soak a long one.

#include "features/conversation/ConversationHarness.h"

#include "devservice/Control.h"
#include "devservice/world/MessageData.h"
#include "features/channels/ChannelNotifier.h"

#include <QElapsedTimer>
#include <QSet>

namespace ch::test {

struct SoakOptions {
    int messages = 200;
    int restarts = 2;
    int invalidations = 2;
};

// How one list of message ids compares with the history.
struct SoakCount {
    int listed = 0;
    int lost = 0;       // in the history, not listed
    int doubled = 0;    // listed more than once
    int reordered = 0;  // neighbours in the wrong order
    bool clean() const { return lost == 0 && doubled == 0 && reordered == 0; }
};

struct SoakFigures {
    int sent = 0;
    int faults = 0;
    qint64 elapsedMs = 0;
    SoakCount state;
    SoakCount cache;
    bool clean() const { return sent > 0 && state.clean() && cache.clean(); }
};

inline SoakCount compareWithHistory(const QStringList& history, const QStringList& listed)
{
    SoakCount count;
    count.listed = int(listed.size());
    QHash<QString, int> position;
    for (int i = 0; i < history.size(); ++i)
        position.insert(history[i], i);
    QSet<QString> seen;
    int previous = -1;
    for (const QString& id : listed) {
        if (seen.contains(id)) {
            ++count.doubled;
            continue;
        }
        seen.insert(id);
        const int at = position.value(id, -1);
        if (at < 0)
            continue;
        if (at < previous)
            ++count.reordered;
        previous = std::max(previous, at);
    }
    for (const QString& id : history)
        count.lost += seen.contains(id) ? 0 : 1;
    return count;
}

// Lets the channel list subscribe the server's channels, as the app does: each once, with the
// last message the cache knows.
inline bool subscribeLikeTheApp(Client& client, const QString& serverId)
{
    if (!QTest::qWaitFor([&] {
            auto cs = client.container->read(activeCsGatewayClientProvider);
            return cs && cs->state() == GatewayConnectionState::connected && cs->sessionId();
        }, 10000))
        return false;
    client.keep.push_back(client.container->listen(channelProvider, [](const auto*, const auto&) {}));
    if (!runToEnd(client.container->read(channelProvider.notifier()).loadChannels(serverId)).ok())
        return false;
    QTest::qWait(100);  // the SUBSCRIBE frames reach the service
    return true;
}

inline SoakFigures runConversationSoak(DevServiceFixture& fixture, const QString& serverId, const SoakOptions& options)
{
    SoakFigures figures;
    const QString channelId =
        fixture.world().addChannel(serverId, QStringLiteral("soak-%1").arg(QDateTime::currentMSecsSinceEpoch()), QStringLiteral("text")).channelId;
    const ConversationRef ref = CsChannelRef{channelId, serverId};
    Client writer(fixture, QStringLiteral("demo"), serverId);
    Client reader(fixture, QStringLiteral("chough"), serverId);
    if (!subscribeLikeTheApp(reader, serverId))
        return figures;
    reader.onScreen(ref);
    reader.open(ref);
    ConversationNotifier& sender = writer.open(ref);
    if (!QTest::qWaitFor([&] { return !reader.state(ref).isLoading && !writer.state(ref).isLoading; }, 10000))
        return figures;

    QElapsedTimer clock;
    clock.start();
    // Restarts and invalidations take turns while both last, spread evenly over the burst.
    QList<bool> restarts;
    for (int k = 0; k < std::max(options.restarts, options.invalidations); ++k) {
        if (k < options.restarts)
            restarts.append(true);
        if (k < options.invalidations)
            restarts.append(false);
    }
    const int faults = int(restarts.size());
    int nextFault = 0;
    for (int i = 0; i < options.messages; ++i) {
        if (nextFault < faults && i == (nextFault + 1) * options.messages / (faults + 1)) {
            if (restarts[nextFault])
                fixture.control().restartGateway();
            else
                fixture.control().invalidateGatewaySessions(devservice::GatewayTarget::user(reader.userId), false);
            ++nextFault;
            ++figures.faults;
        }
        if (!runToEnd(sender.sendMessage(QStringLiteral("soak %1").arg(i), {}, {})).ok())
            return figures;
        ++figures.sent;
        if (i % 25 == 0)
            QTest::qWait(20);  // lets the reader's sockets and timers run amid the burst
    }

    QStringList history;
    for (const devservice::StoredMessage& m : fixture.world().part<devservice::MessageData>().messages(channelId))
        history.append(m.messageId);
    // Compared whatever the wait ends with: a timeout shows as lost messages.
    (void)QTest::qWaitFor([&] { return compareWithHistory(history, idsOf(reader.state(ref).messages)).lost == 0; }, 60000);
    QTest::qWait(500);  // late replays and gap pages would show now
    figures.elapsedMs = clock.elapsed();
    figures.state = compareWithHistory(history, idsOf(reader.state(ref).messages));

    const auto rows = runToEnd(reader.container->read(appDatabaseProvider)->latestMessages(channelId, 10 * options.messages));
    QStringList cached;
    if (rows.ok()) {
        for (const CachedMessage& row : *rows.value)
            cached.append(row.id());
    }
    figures.cache = compareWithHistory(history, cached);
    return figures;
}

inline QString describe(const SoakFigures& f)
{
    const auto part = [](const char* name, const SoakCount& c) {
        return QStringLiteral("%1: %2 listed, %3 lost, %4 doubled, %5 out of order")
            .arg(QLatin1String(name))
            .arg(c.listed)
            .arg(c.lost)
            .arg(c.doubled)
            .arg(c.reordered);
    };
    return QStringLiteral("%1 messages, %2 faults, %3 ms; %4; %5")
        .arg(f.sent)
        .arg(f.faults)
        .arg(f.elapsedMs)
        .arg(part("state", f.state), part("cache", f.cache));
}

} // namespace ch::test
