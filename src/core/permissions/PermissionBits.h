#pragma once

// The table of permission bits: every right in a community server is one bit of a signed 64-bit
// set. Bits 8, 22, 23, 29 and 41 to 63 carry no meaning: no editor offers them and nothing tests
// them. The sets are tested with PermissionChecker only.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace ch {

namespace PermissionBits {
inline constexpr qint64 ManageServer = qint64(1) << 0;
inline constexpr qint64 ManageRoles = qint64(1) << 1;
inline constexpr qint64 ManageChannels = qint64(1) << 2;
inline constexpr qint64 KickMembers = qint64(1) << 3;
inline constexpr qint64 BanMembers = qint64(1) << 4;
inline constexpr qint64 ManageEmoji = qint64(1) << 5;
inline constexpr qint64 ViewAuditLog = qint64(1) << 6;
inline constexpr qint64 CreateInvite = qint64(1) << 7;
inline constexpr qint64 Administrator = qint64(1) << 9;
inline constexpr qint64 ViewChannel = qint64(1) << 10;
inline constexpr qint64 SendMessages = qint64(1) << 11;
inline constexpr qint64 SendAttachments = qint64(1) << 12;
inline constexpr qint64 EmbedLinks = qint64(1) << 13;
inline constexpr qint64 AddReactions = qint64(1) << 14;
inline constexpr qint64 UseExternalEmoji = qint64(1) << 15;
inline constexpr qint64 MentionEveryone = qint64(1) << 16;
inline constexpr qint64 ManageMessages = qint64(1) << 17;
inline constexpr qint64 ReadMessageHistory = qint64(1) << 18;
inline constexpr qint64 CreateThreads = qint64(1) << 19;
inline constexpr qint64 SendInThreads = qint64(1) << 20;
inline constexpr qint64 ForwardMessages = qint64(1) << 21;
inline constexpr qint64 CreatePosts = qint64(1) << 24;
inline constexpr qint64 Vote = qint64(1) << 25;
inline constexpr qint64 ManagePosts = qint64(1) << 26;
inline constexpr qint64 ManageTags = qint64(1) << 27;
inline constexpr qint64 MentionRoles = qint64(1) << 28;
inline constexpr qint64 Connect = qint64(1) << 30;
inline constexpr qint64 Speak = qint64(1) << 31;
inline constexpr qint64 Video = qint64(1) << 32;
inline constexpr qint64 ScreenShare = qint64(1) << 33;
inline constexpr qint64 UseSoundboard = qint64(1) << 34;
inline constexpr qint64 PrioritySpeaker = qint64(1) << 35;
inline constexpr qint64 MuteMembers = qint64(1) << 36;
inline constexpr qint64 DeafenMembers = qint64(1) << 37;
inline constexpr qint64 MoveMembers = qint64(1) << 38;
inline constexpr qint64 UseVoiceActivity = qint64(1) << 39;
inline constexpr qint64 ManageSoundboard = qint64(1) << 40;

// Administrator and the server, role, channel, kick and ban bits, in this order.
inline constexpr qint64 Administrative[] = {Administrator, ManageServer, ManageRoles, ManageChannels, KickMembers, BanMembers};
} // namespace PermissionBits

// One bit with its label, as an editor offers it.
struct PermissionEntry {
    qint64 bit = 0;
    QString label;
    bool operator==(const PermissionEntry&) const = default;
};

struct PermissionGroup {
    QString label;
    QList<PermissionEntry> entries;
    bool operator==(const PermissionGroup&) const = default;
};

// The role editor's groups (Server Permissions, Text Channel, Voice) in display order, labelled
// in the interface language.
QList<PermissionGroup> roleEditorPermissionGroups();

// The channel or category override editor's groups for a channel type ("text", "announcement",
// "voice", "forum", "board") or "category"; the comparison is exact, and anything else has no
// groups. Their labels are the same in every language.
QList<PermissionGroup> groupsForChannelType(const QString& type);

} // namespace ch
