/*
 * Dresses up an already seeded world for a demo run: it writes the demo user's rail layout, fills
 * one server with members, roles and presences, adds messages with unread figures, and bans one
 * user. Users, servers and channels are found by handle or name, and the changes go through the
 * world's AccountData, ServerData and MessageData parts. The required lookups come first and end
 * the seeding if one fails, while the later, optional ones just skip their own step.
 */
#include "devservice/world/RailDemo.h"

#include "devservice/world/MessageData.h"

#include "devservice/World.h"
#include "devservice/world/AccountData.h"
#include "devservice/world/ServerData.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ch::devservice {

namespace {

// Takes the first server whose name matches exactly, case included, and gives nullptr when there
// is none. The pointer refers to the world's own entry, so changes through it are lasting.
CommunityServer* serverNamed(World& world, const QString& name)
{
    for (CommunityServer& s : world.servers())
        if (s.name == name)
            return &s;
    return nullptr;
}

// Searches a single server, since a name such as "general" can occur in several of them.
Channel* channelNamed(CommunityServer& server, const QString& name)
{
    for (Channel& c : server.channels)
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace

void seedRailDemo(World& world)
{
    User* demo = world.userByHandle(QStringLiteral("demo"));
    CommunityServer* commons = serverNamed(world, QStringLiteral("Corvid Commons"));
    CommunityServer* rookery = serverNamed(world, QStringLiteral("Rookery Workshop"));
    CommunityServer* owls = serverNamed(world, QStringLiteral("Night Owls"));
    CommunityServer* parliament = serverNamed(world, QStringLiteral("Owl Parliament"));
    CommunityServer* farNest = serverNamed(world, QStringLiteral("Far Nest"));
    // The rail layout needs the ids of all five servers, so one missing lookup ends the seeding
    // before anything has been written.
    if (!demo || !commons || !rookery || !owls || !parliament || !farNest)
        return;
    ServerData& data = world.part<ServerData>();

    // The rail: the two owl servers in a purple folder, open.
    QJsonArray layout{
        QJsonObject{{"type", "server"}, {"id", commons->serverId}},
        QJsonObject{{"type", "folder"}, {"id", "demo-owl-folder"}, {"name", "Owls"}, {"color", "#9B59B6"},
                    {"collapsed", false}, {"children", QJsonArray{owls->serverId, parliament->serverId}}},
        QJsonObject{{"type", "server"}, {"id", rookery->serverId}},
        QJsonObject{{"type", "server"}, {"id", farNest->serverId}},
    };
    // Replaces the whole stored layout; the array order is the rail order, with the folder in
    // second place.
    world.part<AccountData>().profile(demo->userId).serverLayout = layout;

    // A crowd in the commons with every presence, some holding roles.
    static const char* const crowd[][3] = {
        {"rook", "Rook", "online"},      {"raven", "Raven", "online"},   {"chough", "Chough", "idle"},
        {"nutcracker", "Nutcracker", "dnd"}, {"treepie", "Treepie", "online"}, {"piapiac", "Piapiac", "offline"},
        {"crow", "Carrion Crow", "offline"}, {"blue-jay", "Blue Jay", "idle"}, {"grackle", "Grackle", "online"},
    };
    ServerRole& elders = data.addRole(commons->serverId, QStringLiteral("Elders"), perm::manageChannels | perm::kickMembers,
                                      0xFAA61A);
    // addRole numbers a role by the length of the list; 9 overrides that so that Elders ranks
    // above roles with lower positions, such as Moderators.
    elders.position = 9;
    // Searched for after Elders has been added, because appending to the role list can move its
    // elements and leave an earlier pointer dangling. It stays null if the role does not exist,
    // and the uses below check for that.
    ServerRole* moderators = nullptr;
    for (ServerRole& r : data.roles(commons->serverId))
        if (r.name == QLatin1String("Moderators"))
            moderators = &r;
    int i = 0;
    for (const auto& [handle, name, status] : crowd) {
        // A handle that already exists is reused with its own name and password; the derived
        // address and password apply to newly added users.
        User& user = world.userByHandle(QLatin1String(handle))
                         ? *world.userByHandle(QLatin1String(handle))
                         : world.addUser(QLatin1String(handle) + QStringLiteral("@corvidhall.test"),
                                         QLatin1String(handle) + QStringLiteral("-password"), QLatin1String(handle),
                                         QLatin1String(name));
        // Joining comes before the role is handed out, because addMember sets up the profile and
        // may add the server's automatic role to it.
        data.addMember(*commons, user.userId);
        data.setPresence(user.userId, QLatin1String(status));
        MemberProfile& profile = data.profile(commons->serverId, user.userId);
        // Roles go round in fours: indexes 0, 4 and 8 (rook, treepie, grackle) become Elders, 1
        // and 5 (raven, piapiac) Moderators, and the other four get neither.
        if (i % 4 == 0)
            profile.roleIds.append(elders.roleId);
        else if (i % 4 == 1 && moderators)
            profile.roleIds.append(moderators->roleId);
        ++i;
    }
    if (User* magpie = world.userByHandle(QStringLiteral("magpie")); magpie && moderators)
        data.profile(commons->serverId, magpie->userId).roleIds.append(moderators->roleId);

    // Owls have their own ranks.
    ServerRole& watch = data.addRole(owls->serverId, QStringLiteral("Night Watch"), perm::moveMembers, 0x5865F2);
    watch.position = 3;
    if (User* jackdaw = world.userByHandle(QStringLiteral("jackdaw")))
        data.profile(owls->serverId, jackdaw->userId).roleIds.append(watch.roleId);

    // Something unread on several servers, and a voice room with a limit. Each count is made of
    // messages that are there to read, from another member of the server.
    MessageData& messages = world.part<MessageData>();
    const auto unread = [&](CommunityServer& server, const QString& channel, int count) {
        Channel* c = channelNamed(server, channel);
        QString author;
        // There is no break, so the last member other than the demo user becomes the author of all
        // the notes.
        for (const QString& id : server.memberIds)
            if (id != demo->userId)
                author = id;
        if (!c || author.isEmpty())
            return;
        // A count of 4 writes "note 1 of 4" up to "note 4 of 4", oldest first.
        for (int n = 1; n <= count; ++n)
            messages.addMessage(c->channelId, author, QStringLiteral("Catching up: note %1 of %2").arg(n).arg(count));
        data.setUnread(demo->userId, c->channelId, count);
    };
    unread(*commons, QStringLiteral("general"), 4);
    unread(*rookery, QStringLiteral("general"), 128);
    unread(*parliament, QStringLiteral("debate"), 6);
    for (Channel& c : commons->channels)
        if (c.type == QLatin1String("voice")) {
            c.userLimit = 8;
            // Stops after the first voice channel, leaving the others with their own limit.
            break;
        }

    // Someone the workshop's moderation tab lists, to lift.
    if (User* shrike = world.userByHandle(QStringLiteral("shrike")))
        data.bans(rookery->serverId)
            .append(ServerBan{shrike->userId, demo->userId, QStringLiteral("Spam links in #general"),
                              QDateTime::currentDateTimeUtc().addDays(-3)});
}

} // namespace ch::devservice
