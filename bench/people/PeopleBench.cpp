// The people stores' hot paths, without a service. Min and median over the rounds:
// - the direct-message list with 1,000 channels: building it from the service's answer (sorting
//   and subscribing) and the reorder that one new message causes (goal: < 2 ms of work);
// - a presence update fanned out to 5,000 visible people, each with its own live status watcher
//   (PresenceWatch, as every avatar's dot uses): from the update to every watcher having been
//   told (goal: < 5 ms).
// The goals compare medians; exits non-zero when one is missed.
//
//   build/bench/people/bench_people [rounds]

#include "../SideBySide.h"

#include "app/FeatureWiring.h"
#include "features/dms/DmListNotifier.h"
#include "features/presence/PresenceNotifier.h"
#include "features/users/PresenceWatch.h"

#include "core/api/real/RealApiClient.h"
#include "core/auth/AuthNotifier.h"
#include "core/state/Microtask.h"
#include "core/websocket/GatewayProviders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ch;

namespace {

// Times calls made directly on notifiers read from a ProviderContainer; no event loop runs, so
// drainMicrotasks() carries out the queued work by hand. Each list round gets a container of its
// own, applies the same prepared channels and then sends one message event, while the fan-out part
// keeps one container and its watchers for all rounds. The samples collect in Figures and are
// printed and held against the goals at the end. A reorder or fan-out with the wrong result ends
// the run through qFatal, so no times are reported for it.
constexpr int dmCount = 1000;
constexpr int visiblePeople = 5000;

struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const { return chbench::medianOf(values); }
    void print(const char* what, const char* unit) const
    {
        std::printf("%-52s min %9.3f  median %9.3f %s\n", what, chbench::minOf(values), median(), unit);
    }
};

// The gateway and API clients are null pointers, which leaves the stores no service to call. The
// user id "me" matches the first member of each channel that channels() makes.
std::unique_ptr<ProviderContainer> makeContainer()
{
    return std::make_unique<ProviderContainer>(featureWiring({
        overrideWithValue(currentUserIdProvider, std::optional<QString>("me")),
        overrideWithValue(qorGatewayClientProvider, std::shared_ptr<QorGatewayClient>()),
        overrideWithValue(activeCsGatewayClientProvider, std::shared_ptr<CsGatewayClient>()),
        overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
    }));
}

QList<DmChannel> channels()
{
    QList<DmChannel> out;
    out.reserve(dmCount);
    for (int i = 0; i < dmCount; ++i) {
        const QString id = QStringLiteral("dm-%1").arg(i, 5, 10, QLatin1Char('0'));
        QJsonArray members{QJsonObject{{"user_id", "me"}, {"global_handle", "me"}, {"display_name", "Me"}},
                           QJsonObject{{"user_id", "u" + QString::number(i)},
                                       {"global_handle", "user" + QString::number(i)},
                                       {"display_name", "User " + QString::number(i)}}};
        // 7919 and 1000 share no factor, so (i * 7919) % dmCount gives each channel a different
        // last message time in scrambled order: 0, 919, 838 for i = 0, 1, 2. The list has real
        // sorting to do and meets no ties.
        out.append(DmChannel::fromJson(QJsonObject{
            {"dm_channel_id", id},
            {"created_at", DateTime::utc(qint64(i) * 1000000).toIsoString()},
            {"last_message_at", DateTime::utc(qint64(1'000'000 + (i * 7919) % dmCount) * 1000000).toIsoString()},
            {"members", members}}));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which becomes one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    // Made once and outside the timers, so parsing the JSON is not part of the build figure.
    const QList<DmChannel> answer = channels();

    Figures build, reorder;
    for (int r = 0; r < rounds; ++r) {
        // A fresh container makes the list start empty; a reused one would already hold the sorted
        // channels.
        auto c = makeContainer();
        DmListNotifier& n = c->read(dmListProvider.notifier());
        drainMicrotasks();
        QElapsedTimer t;
        t.start();
        n.applyDmList(answer, false);
        // Read before the drain, so microtasks queued by applyDmList are not in this figure. The
        // reorder figure below does include its drain.
        build.add(t.nsecsElapsed() / 1e6);
        drainMicrotasks();
        // A new message in the channel at the bottom of the list.
        const QString last = c->read(dmListProvider).dmChannels.last().dmChannelId();
        DmMessageCreateEvent e;
        // The time 9'000'000 + r lies beyond the largest one in channels(), 1'000'999, so this
        // message has to lift its channel from the last place to the first.
        e.data = QJsonObject{{"message_id", "m" + QString::number(r)},
                             {"channel_id", last},
                             {"author_id", "someone"},
                             {"content", "hi"},
                             {"created_at", DateTime::utc(qint64(9'000'000 + r) * 1000000).toIsoString()}};
        // Converted before the clock restarts, to keep the conversion out of the sample.
        const GatewayEvent event = e;
        t.restart();
        n.handleEvent(event);
        drainMicrotasks();
        reorder.add(t.nsecsElapsed() / 1e6);
        if (c->read(dmListProvider).dmChannels.first().dmChannelId() != last)
            qFatal("the list did not reorder");
    }

    Figures fanout;
    {
        auto c = makeContainer();
        // The watchers are given no container of their own, so the application-wide one is set
        // before the first of them is created.
        ProviderContainer::setApp(c.get());
        PresenceNotifier& presence = c->read(presenceNotifierProvider.notifier());
        drainMicrotasks();
        std::vector<std::unique_ptr<PresenceWatch>> watchers;
        int told = 0;
        for (int i = 0; i < visiblePeople; ++i) {
            auto w = std::make_unique<PresenceWatch>();
            w->setUserId(QStringLiteral("person-%1").arg(i));
            QObject::connect(w.get(), &PresenceWatch::statusChanged, [&told] { ++told; });
            watchers.push_back(std::move(w));
        }
        // Everyone online once (one change), then one person's update at a time.
        QList<QPair<QString, UserStatus>> all;
        for (int i = 0; i < visiblePeople; ++i)
            all.append({QStringLiteral("person-%1").arg(i), UserStatus::online});
        // One batch must bring exactly one signal per watcher: a watcher told twice fails the
        // check below just as a missing one does.
        presence.applyRemoteBatch(all);
        drainMicrotasks();
        if (told != visiblePeople)
            qFatal("not every watcher was told (%d)", told);
        for (int r = 0; r < rounds; ++r) {
            told = 0;
            QElapsedTimer t;
            t.start();
            // 37 and 5000 share no factor, so the first 5,000 rounds pick different people: 0, 37,
            // 74 and so on.
            const QString id = QStringLiteral("person-%1").arg((r * 37) % visiblePeople);
            const bool online = c->read(presenceNotifierProvider).getPresence(id) == UserStatus::online;
            // Flipping the current status makes each update a real change; sending the same status
            // again could leave nobody to tell.
            presence.applyRemotePresence(id, online ? UserStatus::idle : UserStatus::online);
            drainMicrotasks();
            fanout.add(t.nsecsElapsed() / 1e6);
            if (told != 1)
                qFatal("the update reached %d watchers", told);
        }
        // The watchers go while the container is still set and `told`, which their lambdas refer
        // to, still exists. Left to the end of the block, they would outlive `told`, as it is
        // declared after them.
        watchers.clear();
        ProviderContainer::setApp(nullptr);
    }

    std::printf("people stores, %d rounds, load %s\n", rounds, chbench::loadAverages().c_str());
    build.print("DM list: build from 1,000 channels", "ms");
    reorder.print("DM list: reorder on a new message (goal < 2 ms)", "ms");
    fanout.print("presence: one update to 5,000 watchers (goal < 5 ms)", "ms");
    chbench::Goals goals;
    // The goals use the same medians that were printed; the build time is reported without a goal.
    goals.atMost("DM list: reorder on a new message (ms)", reorder.median(), 2.0);
    goals.atMost("presence: one update to 5,000 watchers (ms)", fanout.median(), 5.0);
    return goals.exitCode();
}
