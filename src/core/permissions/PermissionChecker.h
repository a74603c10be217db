#pragma once

#include "core/permissions/PermissionBits.h"

#include <QtGlobal>

#include <initializer_list>
#include <optional>

namespace ch {

// The one place where the client tests a permission set (64 bits of flags computed by the
// server; the bits are PermissionBits). Administrator passes every named test, never the plain
// has(). All operations are pure.
class PermissionChecker {
public:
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

    // Where the bits may be unknown (a channel that is not loaded; a channel list entry that
    // came without them): an unknown set allows, a known one must hold the flag itself.
    static bool allowsUnlessUnknown(std::optional<qint64> permissions, qint64 flag);
    // A set read from a field that defaults to 0 when the server sent none: 0 counts as unknown.
    static std::optional<qint64> givenOrUnknown(qint64 permissions);
};

} // namespace ch
