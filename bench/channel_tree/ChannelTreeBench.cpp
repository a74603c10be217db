// 500 channels in 50 categories (10 each). Measures, min and median over the rounds:
// - one drop (a channel into another category) and the position updates of the new tree
//   (goal < 2 ms);
// - the requests one send makes: one positions request plus one per category (checked exactly);
// - building the override editor's masks for 100 roles and reading every bit of every role
//   (part of opening the editor, goal < 200 ms).
// Exits non-zero when a goal is missed.   build/bench/channel_tree/bench_channel_tree [rounds]

#include "../SideBySide.h"

#include "features/common/ChannelLayout.h"
#include "features/servers/OverrideMasks.h"

#include "core/permissions/PermissionBits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>

#include <cstdio>
#include <vector>

using namespace ch;

namespace {

Channel channel(int i, const QString& categoryId, int position)
{
    return Channel::fromJson(QJsonObject{{"channel_id", QStringLiteral("ch%1").arg(i)},
                                         {"server_id", "s"},
                                         {"category_id", categoryId},
                                         {"type", "text"},
                                         {"name", QStringLiteral("channel-%1").arg(i)},
                                         {"position", position},
                                         {"created_at", "2026-01-01T00:00:00Z"}});
}

void print(const char* what, const std::vector<double>& v, const char* unit)
{
    std::printf("%-52s min %9.3f  median %9.3f %s\n", what, chbench::minOf(v), chbench::medianOf(v), unit);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QList<ChannelCategory> categories;
    QList<Channel> channels;
    for (int k = 0; k < 50; ++k) {
        const QString id = QStringLiteral("cat%1").arg(k);
        categories.append(ChannelCategory::fromJson(
            QJsonObject{{"category_id", id}, {"server_id", "s"}, {"name", QStringLiteral("Category %1").arg(k)}, {"position", k}}));
        for (int j = 0; j < 10; ++j)
            channels.append(channel(k * 10 + j, id, j));
    }
    const ChannelTree tree = buildLayout(channels, categories);

    std::vector<double> dropMs;
    int requests = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const ChannelTree moved = moveChannelIntoCategoryAt(tree, QStringLiteral("ch%1").arg(r % 500),
                                                            QStringLiteral("cat%1").arg((r + 7) % 50), 3);
        const PositionUpdates updates = toPositionUpdates(moved);
        dropMs.push_back(double(t.nsecsElapsed()) / 1e6);
        requests = 1 + int(updates.categories.size());
    }

    std::vector<double> openMs;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        QList<ChannelOverride> loaded;
        for (int i = 0; i < 100; ++i)
            loaded.append(ChannelOverride(QStringLiteral("role"), QStringLiteral("role%1").arg(i), PermissionBits::SendMessages,
                                          PermissionBits::Connect));
        const OverrideMasks masks(loaded);
        int sum = 0;
        for (int i = 0; i < 100; ++i)
            for (const PermissionGroup& g : groupsForChannelType(QStringLiteral("category")))
                for (const PermissionEntry& e : g.entries)
                    sum += masks.triState(QStringLiteral("role%1").arg(i), e.bit);
        openMs.push_back(double(t.nsecsElapsed()) / 1e6 + (sum == 12345 ? 1e-9 : 0));
    }

    print("drop + position updates (500 channels, 50 categories)", dropMs, "ms");
    std::printf("%-52s %d (goal %d)\n", "requests per send", requests, 51);
    print("override masks, 100 roles x every category bit", openMs, "ms");
    const bool ok = chbench::medianOf(dropMs) < 2.0 && requests == 51 && chbench::medianOf(openMs) < 200.0;
    return ok ? 0 : 1;
}
