/*
 * Fills a world with demo people, servers, channels and messages around the account with the
 * handle "demo". seedCommunities first sorts the channels of the servers already there into
 * categories, then adds three servers and fills them through fillServer. Both steps place things
 * with a Builder, which numbers positions as it goes, so the order of calls is the order of the
 * layout. Messages come last, as they need the channels to exist.
 */
#include "devservice/world/DemoCommunities.h"

#include "devservice/World.h"
#include "devservice/world/ChatShowcase.h"
#include "devservice/world/EmojiDemo.h"
#include "devservice/world/MentionDemo.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ServerData.h"

namespace ch::devservice {

namespace {

// Works on one server. `topLevel` is the next free top-level position, shared by categories and
// channels without a category. It starts at 0 in each Builder, so a second Builder on the same
// server would hand out the same positions again.
struct Builder {
    World& world;
    ServerData& data;
    CommunityServer& server;
    int topLevel = 0;

    QString category(const QString& name)
    {
        return data.addCategory(server.serverId, name, topLevel++).categoryId;
    }

    // Adds a channel behind those already in its category: with three there, the new one gets
    // position 3. Without a category it takes the next top-level position instead, while a channel
    // inside one has 0 there.
    Channel& channel(const QString& name, const QString& type, const QString& categoryId = {})
    {
        Channel& c = world.addChannel(server.serverId, name, type);
        c.categoryId = categoryId;
        int position = 0;
        // The new channel may already be in the list, so it is skipped by address and does not
        // count itself.
        for (const Channel& other : server.channels)
            if (&other != &c && other.categoryId == categoryId)
                ++position;
        c.position = position;
        c.topLevelPosition = categoryId.isEmpty() ? topLevel++ : 0;
        return c;
    }

    // Puts an existing channel (by name) into a category.
    void file(const QString& name, const QString& categoryId)
    {
        // Counted before the move, so the first channel filed into an empty category gets 0 and
        // the next one 1. An empty category id leaves the position at 0.
        int position = 0;
        for (const Channel& other : server.channels)
            if (other.categoryId == categoryId && !categoryId.isEmpty())
                ++position;
        for (Channel& c : server.channels)
            if (c.name == name) {
                c.categoryId = categoryId;
                c.position = position;
            }
    }
};

// Reuses the account if the handle is taken, leaving its name as it is, and creates one otherwise.
User& person(World& world, const QString& handle, const QString& name)
{
    if (User* existing = world.userByHandle(handle))
        return *existing;
    return world.addUser(handle + QStringLiteral("@corvidhall.test"), handle + QStringLiteral("-password"), handle, name);
}

// Expects a fresh Builder: the text category then takes top-level position 0 and the voice
// category 1. Positions inside each category follow the order of the calls, so "general" comes
// first.
void fillServer(Builder& b, const QString& textName, const QString& voiceName)
{
    const QString text = b.category(QStringLiteral("Text Channels"));
    b.channel(QStringLiteral("general"), QStringLiteral("text"), text);
    b.channel(textName, QStringLiteral("text"), text);
    b.channel(QStringLiteral("news"), QStringLiteral("announcement"), text);
    b.channel(QStringLiteral("ideas"), QStringLiteral("forum"), text);
    const QString voice = b.category(QStringLiteral("Voice Channels"));
    b.channel(voiceName, QStringLiteral("voice"), voice);
    b.channel(QStringLiteral("Quiet Corner"), QStringLiteral("voice"), voice);
}

} // namespace

void seedCommunities(World& world)
{
    User* demo = world.userByHandle(QStringLiteral("demo"));
    // Without the demo account nothing at all is seeded, including the mention, showcase and emoji
    // demos further down.
    if (!demo)
        return;
    ServerData& data = world.part<ServerData>();
    MessageData& messages = world.part<MessageData>();
    const QString demoId = demo->userId;
    const QString magpie = person(world, QStringLiteral("magpie"), QStringLiteral("Magpie")).userId;
    const QString jackdaw = person(world, QStringLiteral("jackdaw"), QStringLiteral("Jackdaw")).userId;
    const QString wren = person(world, QStringLiteral("wren"), QStringLiteral("Wren")).userId;
    data.setPresence(demoId, QStringLiteral("online"));
    data.setPresence(magpie, QStringLiteral("online"));
    data.setPresence(jackdaw, QStringLiteral("idle"));
    data.setPresence(wren, QStringLiteral("dnd"));

    // The demo account's own servers get categories, and the others as members.
    for (CommunityServer& server : world.servers()) {
        Builder b{world, data, server};
        const QString text = b.category(QStringLiteral("Text Channels"));
        const QString voice = b.category(QStringLiteral("Voice Channels"));
        // Walks a copy of the list, so the changes file() makes to the real channels do not affect
        // the loop. Whatever is not a voice channel goes under the text category.
        for (const Channel& c : std::list<Channel>(server.channels))
            b.file(c.name, c.type == QLatin1String("voice") ? voice : text);
        // Jackdaw stays out of Rookery Workshop: the README walks through inviting him there.
        for (const QString& userId : {magpie, jackdaw, wren})
            if (userId != jackdaw || server.handle != QLatin1String("rookery"))
                data.addMember(server, userId);
    }

    // This reference and the next two are used after more servers have been added, so the world
    // has to keep its servers at fixed addresses.
    CommunityServer& owls = world.addCommunityServer(QStringLiteral("Night Owls"), QStringLiteral("night-owls"), magpie);
    owls.description = QStringLiteral("Late conversations for the sleepless");
    CommunityServer& parliament =
        world.addCommunityServer(QStringLiteral("Owl Parliament"), QStringLiteral("owl-parliament"), magpie);
    parliament.description = QStringLiteral("Motions, debates and votes");
    // Needs the id of Night Owls, so that server has to be created first.
    parliament.hostServerId = owls.serverId;
    CommunityServer& farNest = world.addCommunityServer(QStringLiteral("Far Nest"), QStringLiteral("far-nest"), jackdaw);
    farNest.description = QStringLiteral("A server that is out of reach");
    farNest.unreachable = true;

    // Holds a pointer because the initializer list below copies its elements; the channels and
    // members still reach the real server.
    struct Seed {
        CommunityServer* server;
        QString text;
        QString voice;
    };
    for (const Seed& seed : {Seed{&owls, QStringLiteral("moonwatch"), QStringLiteral("Hoot Hall")},
                             Seed{&parliament, QStringLiteral("debate"), QStringLiteral("Chamber")},
                             Seed{&farNest, QStringLiteral("lookout"), QStringLiteral("Cliffside")}}) {
        Builder b{world, data, *seed.server};
        fillServer(b, seed.text, seed.voice);
        for (const QString& userId : {demoId, magpie, jackdaw, wren})
            data.addMember(*seed.server, userId);
    }

    seedMentionDemo(world);
    // Something to read on arrival.
    for (const Channel& c : owls.channels)
        if (c.name == QLatin1String("general")) {
            messages.addMessage(c.channelId, magpie, QStringLiteral("Anyone awake?"));
            messages.addMessage(c.channelId, jackdaw, QStringLiteral("Always."));
        }
    for (const Channel& c : parliament.channels)
        if (c.name == QLatin1String("debate"))
            messages.addMessage(c.channelId, wren, QStringLiteral("The motion on quieter mornings is open."));
    seedChatShowcase(world);
    seedEmojiDemo(world);
}

}  // namespace ch::devservice
