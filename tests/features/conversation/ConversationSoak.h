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
    QList<int> lostAt;  // the places in the history of the lost ones
    bool clean() const { return lost == 0 && doubled == 0 && reordered == 0; }
};

struct SoakFigures {
    int sent = 0;
    int faults = 0;
    qint64 elapsedMs = 0;
    SoakCount state;
    SoakCount cache;
    int heardAgain = 0;  // messages of the channel the reader's gateway client passed on more than once
    bool clean() const { return sent > 0 && state.clean() && cache.clean() && heardAgain == 0; }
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
    for (int i = 0; i < history.size(); ++i) {
        if (!seen.contains(history[i])) {
            ++count.lost;
            count.lostAt.append(i);
        }
    }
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
    // What the reader's listeners hear: each message once, whatever the server replays.
    QHash<QString, int> heard;
    const Subscription hearing = reader.container->read(activeCsGatewayClientProvider)->events().listen([&](const GatewayEvent& e) {
        if (const auto* created = std::get_if<MessageCreateEvent>(&e);
            created && created->data.value(QLatin1String("channel_id")).toString() == channelId)
            ++heard[created->data.value(QLatin1String("message_id")).toString()];
    });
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
    // Compared whatever the wait ends with: a timeout shows as lost messages. Only what is
    // listed after the oldest loaded message counts at first: the list keeps a window of the
    // newest while the reader follows them, and scrolling up pages the rest in.
    const auto missedInWindow = [&] {
        const QList<Message>& listed = reader.state(ref).messages;
        const qsizetype from = listed.isEmpty() ? 0 : std::max<qsizetype>(0, history.indexOf(listed.first().messageId()));
        return compareWithHistory(history.mid(from), idsOf(listed)).lost;
    };
    (void)QTest::qWaitFor([&] { return missedInWindow() == 0; }, 60000);
    QTest::qWait(500);  // late replays and gap pages would show now
    figures.elapsedMs = clock.elapsed();
    // The reader scrolls up to the start of the channel.
    ConversationNotifier& reading = reader.container->read(conversationProvider(ref).notifier());
    for (int page = 0; page < options.messages / ConversationTransport::pageSize + 2 && reader.state(ref).hasMore; ++page)
        (void)runToEnd(reading.loadOlderMessages());
    figures.state = compareWithHistory(history, idsOf(reader.state(ref).messages));

    const auto rows = runToEnd(reader.container->read(appDatabaseProvider)->latestMessages(channelId, 10 * options.messages));
    QStringList cached;
    if (rows.ok()) {
        for (const CachedMessage& row : *rows.value)
            cached.append(row.id());
    }
    figures.cache = compareWithHistory(history, cached);
    for (const int times : std::as_const(heard))
        figures.heardAgain += times - 1;
    return figures;
}

inline QString describe(const SoakFigures& f)
{
    const auto part = [](const char* name, const SoakCount& c) {
        QString lost = QString::number(c.lost);
        if (!c.lostAt.isEmpty())
            lost += QStringLiteral(" (history places %1 to %2)").arg(c.lostAt.first()).arg(c.lostAt.last());
        return QStringLiteral("%1: %2 listed, %3 lost, %4 doubled, %5 out of order")
            .arg(QLatin1String(name))
            .arg(c.listed)
            .arg(lost)
            .arg(c.doubled)
            .arg(c.reordered);
    };
    return QStringLiteral("%1 messages, %2 faults, %3 ms; %4; %5; %6 heard again by the gateway client")
        .arg(f.sent)
        .arg(f.faults)
        .arg(f.elapsedMs)
        .arg(part("state", f.state), part("cache", f.cache))
        .arg(f.heardAgain);
}

} // namespace ch::test
