#pragma once

#include "models/DmChannel.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ch {

// The direct-message list store's state (Part 8.101), replaced whole on every change.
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

// The name of a direct message for lists and headers: a group's name, else its members' names
// (without the viewer) joined by ", "; a one-to-one's other member's name.
QString dmTitle(const DmChannel& dm, const QString& viewerId);
// The other member of a one-to-one direct message (the first member who is not the viewer).
const DmChannelMember* dmOtherMember(const DmChannel& dm, const QString& viewerId);

} // namespace ch
