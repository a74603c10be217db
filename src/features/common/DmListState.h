#pragma once

#include "models/DmChannel.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The direct-message list store's state, replaced whole on every change.
struct DmListState {
    // Most recent activity first (sortDmsByRecency).
    QList<DmChannel> dmChannels;
    std::optional<QString> selectedDmId;
    // A reload, or the creation step of openOrCreateDm, is running.
    bool isLoading = false;
    // Unread messages per direct-message id; a missing entry means 0.
    QHash<QString, int> unreadCounts;

    struct Changes {
        std::optional<QList<DmChannel>> dmChannels{};
        std::optional<QString> selectedDmId{};
        std::optional<bool> isLoading{};
        std::optional<QHash<QString, int>> unreadCounts{};
        // Drops the selection; wins over a given selectedDmId.
        bool clearSelectedDm = false;
    };
    DmListState copyWith(const Changes& changes) const;

    const DmChannel* find(const QString& dmChannelId) const;
    const DmChannel* selected() const { return selectedDmId ? find(*selectedDmId) : nullptr; }
    int unreadFor(const QString& dmChannelId) const { return unreadCounts.value(dmChannelId); }
    int totalUnread() const;

    bool operator==(const DmListState&) const = default;
};

// A new list sorted by lastMessageAt (createdAt when absent), newest first; equal keys put the
// greater dmChannelId (as text) first. The given list is not changed.
QList<DmChannel> sortDmsByRecency(const QList<DmChannel>& list);
std::int64_t dmRecencyKey(const DmChannel& dm);

// The members other than the viewer, in member order; all members when nobody is signed in
// (empty viewer id).
QList<DmChannelMember> dmOthers(const DmChannel& dm, const QString& viewerId);
// The first of the others, else the first member; none without members.
std::optional<DmChannelMember> dmPartner(const DmChannel& dm, const QString& viewerId);
// The title of a row of the list: a group's trimmed name, else the names of the
// first three others (", +N more" past three), else the name as it is or "Group"; a one-to-one's
// partner's display name (also when empty), else the name or "DM".
QString dmListTitle(const DmChannel& dm, const QString& viewerId);
// The title of the screen's header: as the list for groups; a one-to-one's partner
// name, and when that is empty the record's name or "DM".
QString dmScreenTitle(const DmChannel& dm, const QString& viewerId);
// Kept for callers that only need a name: the screen's title.
inline QString dmTitle(const DmChannel& dm, const QString& viewerId) { return dmScreenTitle(dm, viewerId); }

} // namespace ch
