/*
 * Builds the labelled lists of permission bits that the editors offer, in display order. There are
 * two separate families: the override groups, put together by groupsForChannelType from fixed
 * literals, and the role editor's groups, whose labels are looked up in the translations. The same
 * bit can therefore carry different labels, such as "View Channels" in the first and "View
 * Channel" in the second. Every call builds new lists, and nothing is cached or shared.
 */
#include "core/permissions/PermissionBits.h"

#include <QCoreApplication>

#include <initializer_list>

namespace ch {

using namespace PermissionBits;

namespace {


// Comes first in every non-empty result of groupsForChannelType, since viewing and managing apply
// to each channel type.
PermissionGroup channelGroup()
{
    return {QStringLiteral("Channel"), {{ViewChannel, QStringLiteral("View Channels")}, {ManageChannels, QStringLiteral("Manage Channels")}}};
}

// Used for text and announcement channels and, within a category, beside the voice and forum
// groups. It already holds ReadMessageHistory, which matters to forumGroup.
PermissionGroup textGroup()
{
    return {QStringLiteral("Text"),
            {{SendMessages, QStringLiteral("Send Messages")},
             {SendAttachments, QStringLiteral("Send Attachments")},
             {EmbedLinks, QStringLiteral("Embed Links")},
             {AddReactions, QStringLiteral("Add Reactions")},
             {UseExternalEmoji, QStringLiteral("Use External Emoji")},
             {MentionEveryone, QStringLiteral("Mention Everyone")},
             {MentionRoles, QStringLiteral("Mention Roles")},
             {ManageMessages, QStringLiteral("Manage Messages")},
             {ReadMessageHistory, QStringLiteral("Read History")},
             {CreateThreads, QStringLiteral("Create Threads")},
             {SendInThreads, QStringLiteral("Send In Threads")},
             {ForwardMessages, QStringLiteral("Forward Messages")}}};
}

// Shares no bit with the channel, text or forum groups, so a category can list them all together
// without offering a bit twice.
PermissionGroup voiceGroup()
{
    return {QStringLiteral("Voice"),
            {{Connect, QStringLiteral("Connect")},
             {Speak, QStringLiteral("Speak")},
             {Video, QStringLiteral("Video")},
             {ScreenShare, QStringLiteral("Screen Share")},
             {UseSoundboard, QStringLiteral("Use Soundboard")},
             {PrioritySpeaker, QStringLiteral("Priority Speaker")},
             {MuteMembers, QStringLiteral("Mute Members")},
             {DeafenMembers, QStringLiteral("Deafen Members")},
             {MoveMembers, QStringLiteral("Move Members")},
             {UseVoiceActivity, QStringLiteral("Use Voice Activity")},
             {ManageSoundboard, QStringLiteral("Manage Soundboard")}}};
}

// withReadHistory is true where no text group stands beside this one. A category passes false,
// because its text group already offers ReadMessageHistory and the same bit would otherwise appear
// in two places.
PermissionGroup forumGroup(bool withReadHistory)
{
    PermissionGroup g{QStringLiteral("Forum"),
                      {{CreatePosts, QStringLiteral("Create Posts")},
                       {Vote, QStringLiteral("Vote")},
                       {ManagePosts, QStringLiteral("Manage Posts")},
                       {ManageTags, QStringLiteral("Manage Tags")}}};
    // Prepended, so that Read History is the first entry, ahead of Create Posts.
    if (withReadHistory)
        g.entries.prepend({ReadMessageHistory, QStringLiteral("Read History")});
    return g;
}

} // namespace

namespace {

// The role editor's bits: the heading's source text, then each bit with its label's source text.
struct RoleBit {
    // One bit of the permission set, as the constants in PermissionBits define it.
    qint64 bit;
    // Not owned and not yet translated: it points to a string literal, which outlives the list.
    const char* label;
};

// Translates the heading and labels at the time of the call and keeps the order of the bits as
// given.
PermissionGroup roleGroup(const char* heading, std::initializer_list<RoleBit> bits)
{
    // The context "PermissionBits" must equal the one in the QT_TRANSLATE_NOOP marks below; with
    // another context the lookup finds no translation and returns the source text.
    PermissionGroup group{QCoreApplication::translate("PermissionBits", heading), {}};
    for (const RoleBit& b : bits)
        group.entries.append({b.bit, QCoreApplication::translate("PermissionBits", b.label)});
    return group;
}

} // namespace

// QT_TRANSLATE_NOOP only marks a literal for Qt's extraction tool and yields it unchanged;
// roleGroup does the lookup. As the groups are rebuilt on each call, a list fetched after a
// language change has the new labels, while one fetched earlier keeps the old. Each bit appears in
// one group only: ManageChannels and ManageMessages stand under Server Permissions and not under
// Text Channel. Some bits the override groups offer, such as EmbedLinks and CreateThreads, are not
// listed here.
QList<PermissionGroup> roleEditorPermissionGroups()
{
    return {
        roleGroup(QT_TRANSLATE_NOOP("PermissionBits", "Server Permissions"),
                  {{Administrator, QT_TRANSLATE_NOOP("PermissionBits", "Administrator")},
                   {ManageServer, QT_TRANSLATE_NOOP("PermissionBits", "Manage Server")},
                   {ManageRoles, QT_TRANSLATE_NOOP("PermissionBits", "Manage Roles")},
                   {ManageChannels, QT_TRANSLATE_NOOP("PermissionBits", "Manage Channels")},
                   {KickMembers, QT_TRANSLATE_NOOP("PermissionBits", "Kick Members")},
                   {BanMembers, QT_TRANSLATE_NOOP("PermissionBits", "Ban Members")},
                   {ManageMessages, QT_TRANSLATE_NOOP("PermissionBits", "Manage Messages")},
                   {ViewAuditLog, QT_TRANSLATE_NOOP("PermissionBits", "View Audit Log")},
                   {CreateInvite, QT_TRANSLATE_NOOP("PermissionBits", "Create Invite")}}),
        roleGroup(QT_TRANSLATE_NOOP("PermissionBits", "Text Channel"),
                  {{ViewChannel, QT_TRANSLATE_NOOP("PermissionBits", "View Channel")},
                   {SendMessages, QT_TRANSLATE_NOOP("PermissionBits", "Send Messages")},
                   {SendAttachments, QT_TRANSLATE_NOOP("PermissionBits", "Send Attachments")},
                   {AddReactions, QT_TRANSLATE_NOOP("PermissionBits", "Add Reactions")},
                   {ReadMessageHistory, QT_TRANSLATE_NOOP("PermissionBits", "Read Message History")},
                   {MentionEveryone, QT_TRANSLATE_NOOP("PermissionBits", "Mention Everyone")},
                   {MentionRoles, QT_TRANSLATE_NOOP("PermissionBits", "Mention Roles")}}),
        roleGroup(QT_TRANSLATE_NOOP("PermissionBits", "Voice"),
                  {{Connect, QT_TRANSLATE_NOOP("PermissionBits", "Connect")},
                   {Speak, QT_TRANSLATE_NOOP("PermissionBits", "Speak")},
                   {Video, QT_TRANSLATE_NOOP("PermissionBits", "Video")},
                   {ScreenShare, QT_TRANSLATE_NOOP("PermissionBits", "Screen Share")},
                   {UseVoiceActivity, QT_TRANSLATE_NOOP("PermissionBits", "Use Voice Activity")},
                   {PrioritySpeaker, QT_TRANSLATE_NOOP("PermissionBits", "Priority Speaker")},
                   {UseSoundboard, QT_TRANSLATE_NOOP("PermissionBits", "Use Soundboard")},
                   {ManageSoundboard, QT_TRANSLATE_NOOP("PermissionBits", "Manage Soundboard")},
                   {MuteMembers, QT_TRANSLATE_NOOP("PermissionBits", "Mute Members")},
                   {DeafenMembers, QT_TRANSLATE_NOOP("PermissionBits", "Deafen Members")},
                   {MoveMembers, QT_TRANSLATE_NOOP("PermissionBits", "Move Members")}}),
    };
}

// A type with its own rights needs a branch here, or it gets no groups at all.
QList<PermissionGroup> groupsForChannelType(const QString& type)
{
    if (type == u"text" || type == u"announcement")
        return {channelGroup(), textGroup()};
    if (type == u"voice")
        return {channelGroup(), voiceGroup()};
    if (type == u"forum" || type == u"board")
        return {channelGroup(), forumGroup(true)};
    // A category offers the rights of every kind of channel: four groups, with Read History only
    // in the text one.
    if (type == u"category")
        return {channelGroup(), textGroup(), voiceGroup(), forumGroup(false)};
    // Case counts: "Text" ends here with an empty list.
    return {};
}

} // namespace ch
