/*
 * Seeds a world with six messages that mention the demo user, four in community channels and two
 * in direct messages. Each goes through MessageData: it is added, dated, has its mentions parsed
 * from the text, and is then recorded as a mention. One running clock dates them all, so the order
 * of the calls is the order of the conversation.
 */
#include "devservice/world/MentionDemo.h"

#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/world/DmData.h"
#include "devservice/world/MessageData.h"

namespace ch::devservice {
namespace {

// Gives a pointer to the world's own channel, not a copy, or null when no server with that handle
// has a channel of that name.
Channel* channelNamed(World& world, const QString& serverHandle, const QString& name)
{
    for (CommunityServer& s : world.servers()) {
        if (s.handle != serverHandle)
            continue;
        for (Channel& c : s.channels)
            if (c.name == name)
                return &c;
    }
    return nullptr;
}

}  // namespace

void seedMentionDemo(World& world)
{
    User* demo = world.userByHandle(QStringLiteral("demo"));
    User* magpie = world.userByHandle(QStringLiteral("magpie"));
    User* jackdaw = world.userByHandle(QStringLiteral("jackdaw"));
    User* wren = world.userByHandle(QStringLiteral("wren"));
    // Checked before anything is written, so a world lacking one of these users gets no demo
    // messages at all.
    if (!demo || !magpie || !jackdaw || !wren)
        return;
    MessageData& messages = world.part<MessageData>();
    const QString me = QStringLiteral("@") + demo->userId;
    // Each message moves this on by 40 minutes before using it: the first lands 5 h 20 min ago,
    // the sixth 2 h ago, so none is in the future.
    QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-6 * 3600);

    const auto inChannel = [&](const QString& serverHandle, const QString& channel, const User& author,
                               const QString& content, bool read) {
        Channel* c = channelNamed(world, serverHandle, channel);
        if (!c)
            return;
        // Backdated only where no message is newer, so that every channel stays in time order.
        const QList<StoredMessage>& earlier = messages.messages(c->channelId);
        // Worked out before addMessage, since afterwards the last entry could be the new message
        // itself.
        const bool backdate = earlier.isEmpty() || earlier.constLast().createdAt < at;
        StoredMessage& m = messages.addMessage(c->channelId, author.userId, content);
        at = at.addSecs(40 * 60);
        if (backdate)
            m.createdAt = at;
        m.mentions = messages.mentionsIn(content, m.channelId);
        messages.recordMentions(m, c->serverId, QStringLiteral("channel_message"), c->serverId, c->name);
        // Takes the front record to be the one just added, so the content passed in has to mention
        // someone.
        messages.mentions().front().isRead = read;
    };
    const auto inDm = [&](DmChannelRecord& dm, const User& author, const QString& content, const QString& shownName) {
        const QList<StoredMessage>& earlier = messages.messages(dm.dmChannelId);
        const bool backdate = earlier.isEmpty() || earlier.constLast().createdAt < at;
        StoredMessage& m = messages.addMessage(dm.dmChannelId, author.userId, content);
        at = at.addSecs(40 * 60);
        if (backdate)
            m.createdAt = at;
        m.mentions = messages.mentionsIn(content, m.channelId);
        // Copied after the backdating, so the channel shows the same time as its newest message.
        dm.lastMessageAt = m.createdAt;
        messages.recordMentions(m, ListenerInfo::globalId(), QStringLiteral("dm"), QString(), shownName);
    };

    inChannel(QStringLiteral("corvid-commons"), QStringLiteral("general"), *magpie,
              me + QStringLiteral(" the nest cam is back online, have a look when you can."), true);
    inChannel(QStringLiteral("night-owls"), QStringLiteral("moonwatch"), *jackdaw,
              QStringLiteral("Clear skies tonight ") + me + QStringLiteral(", Jupiter rises at eleven."), false);
    inChannel(QStringLiteral("owl-parliament"), QStringLiteral("debate"), *wren,
              me + QStringLiteral(" you second the motion on quieter mornings?"), false);
    inChannel(QStringLiteral("corvid-commons"), QStringLiteral("general"), *jackdaw,
              QStringLiteral("Thanks ") + me + QStringLiteral(" for sorting the feeders!"), false);

    DmData& dms = world.part<DmData>();
    // An existing conversation between the two is reused, and its message is written before the
    // group is added below.
    DmChannelRecord* direct = dms.oneToOne(demo->userId, magpie->userId);
    if (!direct)
        direct = &dms.addChannel({demo->userId, magpie->userId}, false, QString(), demo->userId);
    inDm(*direct, *magpie, me + QStringLiteral(" are you coming to the roost on Friday?"), magpie->displayName);
    DmChannelRecord& group = dms.addChannel({demo->userId, jackdaw->userId, wren->userId}, true, QString(), jackdaw->userId);
    inDm(group, *wren, QStringLiteral("Adding ") + me + QStringLiteral(" so the three of us can plan the trip."), QString());
}

}  // namespace ch::devservice
