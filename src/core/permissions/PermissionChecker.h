#pragma once

#include <QtGlobal>

#include <initializer_list>

namespace ch {

// The one place where the client tests a member's permission set (64 bits of flags computed by
// the server). Administrator passes every named test. All operations are pure.
class PermissionChecker {
public:
    // Flags named by the client (powers of two).
    static constexpr qint64 ManageServer = 1;
    static constexpr qint64 ManageRoles = 2;
    static constexpr qint64 ManageChannels = 4;
    static constexpr qint64 KickMembers = 8;
    static constexpr qint64 BanMembers = 16;
    static constexpr qint64 Administrator = 512;
    static constexpr qint64 ManageMessages = 131072; // 1 << 17

    // True when `flag` is not 0 and shares a bit with `permissions`. The test works on the
    // unsigned bit pattern, so a set with the top bit (a negative number) answers like any other.
    static bool has(qint64 permissions, qint64 flag);
    // True when has() holds for at least one flag (false for none).
    static bool hasAny(qint64 permissions, std::initializer_list<qint64> flags);

    static bool isAdministrator(qint64 permissions);
    // Each: its own flag, else Administrator.
    static bool canManageServer(qint64 permissions);
    static bool canManageRoles(qint64 permissions);
    static bool canManageChannels(qint64 permissions);
    static bool canKickMembers(qint64 permissions);
    static bool canBanMembers(qint64 permissions);
    static bool canManageMessages(qint64 permissions);
    // Administrator or any of the server, role, channel, kick and ban flags.
    static bool hasAnyAdminPermission(qint64 permissions);
};

} // namespace ch
