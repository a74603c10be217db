/*
 * Walks a fixed list of server handle, emoji name and colour, and gives each emoji whose server
 * exists in the world a record under that server and an image. Both are stored under one fresh id,
 * which ties the record to its picture; each call adds new ones.
 */
#include "devservice/world/EmojiDemo.h"

#include "devservice/World.h"
#include "devservice/world/ChatShowcase.h"
#include "devservice/world/ServerData.h"

namespace ch::devservice {

void seedEmojiDemo(World& world)
{
    struct Seed {
        const char* server;
        const char* name;
        quint32 colour;
    };
    static const Seed seeds[] = {
        {"rookery", "anvil", 0x90A4AE}, {"rookery", "sawdust", 0xD7A86E}, {"rookery", "spark", 0xFFD54F},
        {"owl-parliament", "gavel", 0x8D6E63}, {"owl-parliament", "hoot", 0x4DB6AC},
    };
    ServerData& servers = world.part<ServerData>();
    ChatShowcaseData& media = world.part<ChatShowcaseData>();
    for (const Seed& seed : seeds) {
        const CommunityServer* server = nullptr;
        for (const CommunityServer& s : world.servers())
            if (s.handle == QLatin1String(seed.server))
                server = &s;
        // A handle with no server skips just that emoji, so a world without one of these servers
        // still gets the rest.
        if (!server)
            continue;
        ServerEmoji e;
        e.emojiId = World::newId();
        e.serverId = server->serverId;
        e.name = QString::fromLatin1(seed.name);
        e.createdBy = server->ownerUserId;
        e.createdAt = QDateTime::currentDateTimeUtc();
        e.status = QStringLiteral("ready");
        servers.emojis(server->serverId).append(e);
        media.emojiImages.insert(e.emojiId, emojiImage(seed.colour));
    }
}

} // namespace ch::devservice
