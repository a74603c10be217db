// Min and median over the rounds of:
// - the sidebar of a server with 500 channels in 25 categories: rows built and applied to an
//   empty list model (goal: within one 16 ms frame), and one unread change applied to the full
//   list (how many rows it repaints, and the time);
// - the member panel of 10,000 members under 20 roles: grouping alone (goal < 10 ms), and
//   grouping, rows and applying them;
// - the rail of 200 servers in 30 folders: reconcile the stored layout and build its rows
//   (goal < 2 ms).
// Exits with 1 when a goal is missed: a timed goal by the median (the machine is shared, so the
// minimum would hide a slow path and the worst round would count others' work), the repaint goal
// when one unread change touches any row but its own.

#include "../RowsTouched.h"

#include "features/channels/ChannelListRows.h"
#include "features/servers/MemberGrouping.h"
#include "features/servers/RailRows.h"
#include "features/servers/ServerLayout.h"

#include "core/state/KeyedListModel.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace ch;

namespace {

// Builds three synthetic data sets once, then times pure functions that turn them into rows and a
// KeyedListModel that takes those rows in. Each round uses a new model, so the first apply fills
// an empty list. The samples go into Figures, whose median or maximum is passed to goal(); that
// counts failures in `missed`, and main turns the count into the exit code only after all three
// parts have run, so one miss does not hide the later figures. Figures needs at least one sample
// before it is asked for anything.
struct Figures {
    std::vector<double> values;
    void print(const char* what, const char* unit = "ms") const
    {
        // Sorts a copy, which keeps the samples in round order. With an even count the upper of
        // the two middle values is taken: of 30 samples, index 15.
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-58s min %9.3f  median %9.3f %s\n", what, sorted.front(), sorted[sorted.size() / 2], unit);
    }
    // Picks the same element as print(), so the goal is judged by the number shown.
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    // For goals that must hold in every round, where a median would let single failures pass.
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

int missed = 0;

void goal(bool met, const char* what)
{
    if (!met) {
        std::printf("GOAL MISSED: %s\n", what);
        ++missed;
    }
}

// Whatever `work` creates and destroys inside itself is timed too, including the release of its
// results.
double timeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Channel i goes to category i % 25 at position i / 25, so each category gets 20 channels at
// positions 0 to 19. Because 25 is a multiple of 5, the voice channels fill whole categories:
// cat0, cat5, cat10, cat15 and cat20.
ChannelState bigServer()
{
    ChannelState s;
    for (int c = 0; c < 25; ++c)
        s.categories.append(ChannelCategory().copyWith({.categoryId = QStringLiteral("cat%1").arg(c),
                                                        .serverId = QStringLiteral("s"),
                                                        .name = QStringLiteral("Category %1").arg(c), .position = c}));
    for (int i = 0; i < 500; ++i) {
        const QString id = QStringLiteral("ch%1").arg(i);
        s.channels.append(Channel().copyWith({.channelId = id, .serverId = QStringLiteral("s"),
                                              .categoryId = QStringLiteral("cat%1").arg(i % 25),
                                              .type = i % 5 == 0 ? ChannelType::voice : ChannelType::text,
                                              .name = QStringLiteral("channel-%1 :heart:").arg(i), .position = i / 25,
                                              .myPermissions = 1024}));
        // Some entries are present with a count of 0, as for ch120 (120 % 120), while ch123 gets 3
        // and ch1 has no entry.
        if (i % 3 == 0)
            s.unreadCounts.insert(id, i % 120);
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;

    // --- Sidebar ---------------------------------------------------------------------------
    const ChannelState server = bigServer();
    Figures sidebarBuild, unreadChange, repainted;
    for (int r = 0; r < rounds; ++r) {
        KeyedListModel model(channelListRoleNames());
        sidebarBuild.values.push_back(timeMs([&] { model.apply(channelListRows(server)); }));
        ChannelState next = server;
        // ch250 sits in cat0 at position 10 and has no entry in `server`, since 250 % 3 is 1, so
        // this takes it from no count to 9. The change goes into a copy because each round starts
        // from `server` again.
        next.unreadCounts.insert(QStringLiteral("ch250"), 9);
        // Attached after the first apply; otherwise the rows of the initial fill would be counted
        // as well.
        chbench::RowsTouched touched(&model);
        // All rows are computed again, and the model has to find the one that differs, so the time
        // covers the full rebuild and the comparison.
        unreadChange.values.push_back(timeMs([&] { model.apply(channelListRows(next)); }));
        repainted.values.push_back(double(touched.count()));
    }
    sidebarBuild.print("sidebar: 500 channels built and applied");
    unreadChange.print("sidebar: one unread change applied");
    repainted.print("sidebar: rows repainted by one unread change", "rows");
    goal(sidebarBuild.median() < 16.0, "sidebar build within one 16 ms frame");
    // The counts are small whole numbers, which a double holds exactly. The goal also fails if no
    // round touched a row, as the changed count would then not have reached the list.
    goal(repainted.max() == 1.0, "an unread change repaints its row only");

    // --- Member panel ----------------------------------------------------------------------
    QList<Role> roles;
    // Roles with an even number get colour 0, the odd ones a shared colour.
    for (int i = 0; i < 20; ++i)
        roles.append(Role::fromJson(QJsonObject{{"role_id", QStringLiteral("r%1").arg(i)}, {"server_id", "s"},
                                                {"name", QStringLiteral("Role %1").arg(i)}, {"color", 0x3BA55D * (i % 2)},
                                                {"position", i}}));
    QList<Member> members;
    PresenceMap presence;
    for (int i = 0; i < 10000; ++i) {
        const QString id = QStringLiteral("user-%1").arg(i);
        QStringList held;
        // Most members hold no role. Member 77 gets two, r17 here and r7 below, and member 154
        // gets r14 from both, so the grouping also meets a role listed twice.
        if (i % 7 == 0)
            held << QStringLiteral("r%1").arg(i % 20);
        if (i % 11 == 0)
            held << QStringLiteral("r%1").arg((i / 11) % 20);
        members.append(Member().copyWith({.serverId = QStringLiteral("s"), .userId = id,
                                          .displayName = QStringLiteral("Member %1").arg(i), .roleIds = held}));
        // Every third member has no presence entry at all; of the others, 10 is idle and 1 is
        // online.
        if (i % 3 != 0)
            presence.insert(id, i % 5 == 0 ? UserStatus::idle : UserStatus::online);
    }
    Figures grouping, panel;
    for (int r = 0; r < rounds; ++r) {
        // Freeing the groups at the end of the lambda is part of the sample.
        grouping.values.push_back(timeMs([&] {
            const auto groups = groupMembersByPresence(members, QStringLiteral("Members"), presence, roles);
            Q_UNUSED(groups);
        }));
        KeyedListModel model(memberPanelRoleNames());
        // Groups the members again instead of reusing the result above, so this figure contains
        // the grouping and can't be added to it.
        panel.values.push_back(timeMs([&] {
            model.apply(memberPanelRows(groupMembersByPresence(members, QStringLiteral("Members"), presence, roles),
                                        QStringLiteral("user-1")));
        }));
    }
    grouping.print("members: grouping 10,000 by role and presence");
    panel.print("members: grouping, rows and applying 10,000");
    goal(grouping.median() < 10.0, "grouping of 10,000 members under 10 ms");

    // --- Rail ------------------------------------------------------------------------------
    QStringList ids;
    QHash<QString, Server> byId;
    for (int i = 0; i < 200; ++i) {
        const QString id = QStringLiteral("srv-%1").arg(i);
        ids << id;
        byId.insert(id, Server().copyWith({.serverId = id, .name = QStringLiteral("Server %1").arg(i),
                                           .csUrl = QStringLiteral("http://127.0.0.1:%1").arg(9000 + i % 40)}));
    }
    ServerLayout stored;
    // Folder f takes servers f * 5 to f * 5 + 4, so the 30 folders hold srv-0 to srv-149 and the
    // loop after this one puts the other 50 at the top level. Each id appears once in the layout.
    for (int f = 0; f < 30; ++f) {
        FolderItem folder{QStringLiteral("folder-%1").arg(f), QStringLiteral("Folder %1").arg(f), QStringLiteral("#5865F2"),
                          f % 2 == 0, {}};
        for (int k = 0; k < 5; ++k)
            folder.children << ids[f * 5 + k];
        stored.append(folder);
    }
    for (int i = 150; i < 200; ++i)
        stored.append(ServerItem{ids[i]});
    // Encoded once up front; decoding is repeated inside the timed part, as the stored layout has
    // to be read before it can be reconciled.
    const QJsonArray encoded = encodeLayout(stored);
    Figures rail;
    // Fixed facts that cost almost nothing to make, so the time measured is that of the rail
    // itself.
    const RailFactsOf facts = [](const Server& s) { return RailServerFacts{int(s.name().size()), {}, QStringLiteral("42ms"), true}; };
    for (int r = 0; r < rounds; ++r) {
        KeyedListModel model(railRoleNames());
        rail.values.push_back(timeMs([&] {
            const ServerLayout shown = reconcileLayout({}, std::nullopt, ids, decodeLayout(encoded));
            model.apply(railRows(shown, byId, ids[3], facts));
        }));
    }
    rail.print("rail: 200 servers in 30 folders reconciled and built");
    goal(rail.median() < 2.0, "rail of 200 servers in 30 folders under 2 ms");
    return missed == 0 ? 0 : 1;
}
