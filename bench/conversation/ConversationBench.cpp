// The conversation engine's hot paths, each as min and median of several runs:
//  - opening a channel whose cache holds 10,000 messages: creation to the first 50 cached
//    messages in the state (the network page is left unanswered);
//  - one gateway message event through the transport's mapping into the state, over 10,000
//    arrivals into one open channel: the first and the last thousand side by side, as the
//    cost must not grow with the list;
//  - parsing 10,000 message texts with the wire-format reader, in MB/s, beside a plain UTF-8
//    decode of the same bytes.
// Uploads are measured in bench/upload.
//
//   bench_conversation [runs]
// Exits with 1 when a goal it prints is missed.

#include "../EventLoopWait.h"
#include "../OfflineContainer.h"
#include "../SideBySide.h"
#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/database/AppDatabase.h"
#include "core/database/MessageCacheRepository.h"
#include "core/state/Microtask.h"
#include "features/conversation/ConversationNotifier.h"
#include "features/conversation/CsChannelTransport.h"
#include "shared/widgets/message_text/MessageText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ch;
using chbench::offlineContainer;
using chbench::waitFor;

namespace {

struct Figures {
    double min = 0;
    double median = 0;
};

Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2]};
}

Message makeMessage(int i, const QString& channel)
{
    return Message::fromJson(QJsonObject{
        {QStringLiteral("message_id"), QStringLiteral("msg-%1").arg(i, 8, 10, QLatin1Char('0'))},
        {QStringLiteral("channel_id"), channel},
        {QStringLiteral("author_id"), QStringLiteral("user-%1").arg(i % 17)},
        {QStringLiteral("content"), QStringLiteral("A message of ordinary length, number %1, with **some** words :fire: in it.").arg(i)},
        {QStringLiteral("created_at"), QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + qint64(i) * 1000, Qt::UTC).toString(Qt::ISODateWithMs)}});
}


// ---- open with 10,000 cached messages

bool openFromCache(int runs)
{
    QTemporaryDir dir;
    const QString channel = QStringLiteral("bench-channel");
    std::vector<double> times;
    {
        const auto owned = offlineContainer(dir);
        ProviderContainer& container = *owned;
        QList<Message> messages;
        for (int i = 0; i < 10000; ++i)
            messages.append(makeMessage(i, channel));
        (void)chbench::await(container.read(messageCacheProvider)->syncFromApi(messages));
        for (int r = 0; r < runs; ++r) {
            const ConversationRef ref = CsChannelRef{channel, QStringLiteral("srv")};
            QElapsedTimer t;
            t.start();
            Subscription keep = container.listen(conversationProvider(ref), [](const auto*, const auto&) {});
            waitFor([&] {
                const ConversationState& s = container.read(conversationProvider(ref));
                return s.messages.size() == 50 && !s.isLoading;
            });
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            keep.cancel();
            QCoreApplication::processEvents();
        }
    }
    const Figures f = figures(times);
    const bool met = f.median < 5;
    std::printf("open with 10,000 cached: first 50 in the state   min %.2f ms   median %.2f ms   (goal < 5 ms) %s\n", f.min,
                f.median, met ? "met" : "MISSED");
    return met;
}

// ---- one gateway event into the state

bool gatewayEvent()
{
    constexpr int arrivals = 10000;
    constexpr int span = 1000;
    QTemporaryDir dir;
    const QString channel = QStringLiteral("bench-channel");
    const auto owned = offlineContainer(dir);
    ProviderContainer& container = *owned;
    const ConversationRef ref = CsChannelRef{channel, QStringLiteral("srv")};
    Subscription keep = container.listen(conversationProvider(ref), [](const auto*, const auto&) {});
    ConversationNotifier& notifier = container.read(conversationProvider(ref).notifier());
    waitFor([&] { return container.read(conversationProvider(ref)).isLoading; });
    std::vector<double> times;
    int lost = 0;
    for (int r = 0; r < arrivals; ++r) {
        MessageCreateEvent event;
        event.data = QJsonObject{
            // Equal times: the ids give the order, so they are padded to sort as they arrive.
            {QStringLiteral("message_id"), QStringLiteral("live-%1").arg(r, 5, 10, QLatin1Char('0'))},
            {QStringLiteral("channel_id"), channel},
            {QStringLiteral("server_id"), QStringLiteral("srv")},
            {QStringLiteral("author_id"), QStringLiteral("me")},
            {QStringLiteral("content"), QStringLiteral("live message %1").arg(r)},
            {QStringLiteral("created_at"), QStringLiteral("2026-12-21T08:15:02.123Z")}};
        const GatewayEvent gatewayEvent = event;
        QElapsedTimer t;
        t.start();
        if (auto mapped = CsChannelTransport::map(gatewayEvent, channel))
            notifier.transport().events().add(std::move(*mapped));
        drainMicrotasks();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        const QList<Message>& messages = container.read(conversationProvider(ref)).messages;
        if (messages.isEmpty() || messages.last().messageId() != event.data.value(QStringLiteral("message_id")).toString())
            ++lost;
    }
    const Figures first = figures({times.begin(), times.begin() + span});
    const Figures last = figures({times.end() - span, times.end()});
    const qsizetype held = container.read(conversationProvider(ref)).messages.size();
    // The last thousand may cost a little more than the first (the window fills), not grow on.
    const bool met = lost == 0 && last.median < 0.2 && last.median <= 1.5 * std::max(first.median, 0.02);
    std::printf("gateway MESSAGE_CREATE to the state, arrivals 1-%d       min %.3f ms  median %.3f ms\n", span, first.min,
                first.median);
    std::printf("gateway MESSAGE_CREATE to the state, arrivals %d-%d  min %.3f ms  median %.3f ms  (goal < 0.2 ms and "
                "<= 1.5x the first; %d arrivals, %lld held in memory, %d not applied) %s\n",
                arrivals - span + 1, arrivals, last.min, last.median, arrivals, qlonglong(held), lost, met ? "met" : "MISSED");
    return met;
}

// ---- parsing message texts

void parsing(int runs)
{
    QList<QByteArray> texts;
    const QString uuid = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
    qint64 bytes = 0;
    for (int i = 0; i < 10000; ++i) {
        QString t = QStringLiteral("Message %1 for @%2 about the **rookery** :crow: and <:Cat:%2:2> — see https://x.test/%1, `code` ||spoiler|| 🔥")
                        .arg(i)
                        .arg(uuid);
        if (i % 7 == 0)
            t += QStringLiteral("\n```cpp\nint main() { return %1; }\n```").arg(i);
        texts.append(t.toUtf8());
        bytes += texts.last().size();
    }
    std::vector<double> parse;
    std::vector<double> scan;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        qsizetype sink = 0;
        for (const QByteArray& b : texts)
            sink += parseMessageText(QString::fromUtf8(b)).blocks.size();
        parse.push_back(double(t.nsecsElapsed()) / 1e9);
        t.restart();
        for (const QByteArray& b : texts)
            sink += QString::fromUtf8(b).size();
        scan.push_back(double(t.nsecsElapsed()) / 1e9);
        if (sink == 0)
            std::printf("-");
    }
    const double mb = double(bytes) / 1e6;
    const Figures p = figures(parse);
    const Figures s = figures(scan);
    std::printf("parse 10,000 texts (%.2f MB)                    best %.1f MB/s  median %.1f MB/s; plain UTF-8 decode best %.0f MB/s  median %.0f MB/s\n",
                mb, mb / p.min, mb / p.median, mb / s.min, mb / s.median);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 9;
    const std::string loadBefore = chbench::loadAverages();
    bool met = openFromCache(runs);
    met = gatewayEvent() && met;
    parsing(runs);
    std::printf("load %s -> %s\n", loadBefore.c_str(), chbench::loadAverages().c_str());
    return met ? 0 : 1;
}
