/*
 * Answers permission questions about a 64-bit set by testing single bits, without any state. Two
 * kinds of test must be kept apart: has and what is built directly on it look at the stored bits
 * alone, while the can… methods go through grants, where the Administrator bit stands in for any
 * right.
 */
#include "core/permissions/PermissionChecker.h"

namespace ch {

using namespace PermissionBits;

namespace {

// A set of 512 (only Administrator, bit 9) passes for KickMembers here, though has alone would
// deny it.
bool grants(qint64 permissions, qint64 flag)
{
    return PermissionChecker::has(permissions, flag) || PermissionChecker::isAdministrator(permissions);
}

} // namespace

// With several bits in flag, one match is enough: has(2, 6) is true.
bool PermissionChecker::has(qint64 permissions, qint64 flag)
{
    // A bit test, not arithmetic on the signed value: dividing a negative set by the flag would
    // deny every flag to a set with the top bit (an all-bits mask included).
    return flag != 0 && (quint64(permissions) & quint64(flag)) != 0;
}

// An empty list gives false, and Administrator counts only if it is listed.
bool PermissionChecker::hasAny(qint64 permissions, std::initializer_list<qint64> flags)
{
    for (const qint64 flag : flags) {
        if (has(permissions, flag))
            return true;
    }
    return false;
}

bool PermissionChecker::isAdministrator(qint64 permissions)
{
    return has(permissions, Administrator);
}

bool PermissionChecker::canManageServer(qint64 permissions)
{
    return grants(permissions, ManageServer);
}

bool PermissionChecker::canManageRoles(qint64 permissions)
{
    return grants(permissions, ManageRoles);
}

bool PermissionChecker::canManageChannels(qint64 permissions)
{
    return grants(permissions, ManageChannels);
}

bool PermissionChecker::canKickMembers(qint64 permissions)
{
    return grants(permissions, KickMembers);
}

bool PermissionChecker::canBanMembers(qint64 permissions)
{
    return grants(permissions, BanMembers);
}

bool PermissionChecker::canManageMessages(qint64 permissions)
{
    return grants(permissions, ManageMessages);
}

// Rights outside the Administrative list, such as ManageMessages, do not count.
bool PermissionChecker::hasAnyAdminPermission(qint64 permissions)
{
    for (const qint64 flag : Administrative)
        if (has(permissions, flag))
            return true;
    return false;
}

// Administrator is not considered for a known set.
bool PermissionChecker::allowsUnlessUnknown(std::optional<qint64> permissions, qint64 flag)
{
    return !permissions || has(*permissions, flag);
}

// Paired with allowsUnlessUnknown, a set of 0 becomes unknown and so allows every flag.
std::optional<qint64> PermissionChecker::givenOrUnknown(qint64 permissions)
{
    return permissions == 0 ? std::nullopt : std::optional<qint64>(permissions);
}

} // namespace ch
