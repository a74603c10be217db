/*
 * Derives new direct-message list states and the order and titles shown for their entries.
 * copyWith copies the whole state and overwrites the fields a change carries, so the old state
 * stays as it was. Sorting and titles depend on the given records and the viewer's id alone.
 */
#include "features/dms/DmListState.h"

#include <algorithm>

namespace ch {

DmListState DmListState::copyWith(const Changes& c) const
{
    DmListState out = *this;
    if (c.dmChannels)
        out.dmChannels = *c.dmChannels;
    if (c.selectedDmId)
        out.selectedDmId = c.selectedDmId;
    // Runs after the assignment above, so a change with selectedDmId "a" and clearSelectedDm set
    // ends with no selection.
    if (c.clearSelectedDm)
        out.selectedDmId.reset();
    if (c.isLoading)
        out.isLoading = *c.isLoading;
    if (c.unreadCounts)
        out.unreadCounts = *c.unreadCounts;
    return out;
}

// The result points into dmChannels, so it must not be kept past this state or a change of its
// list.
const DmChannel* DmListState::find(const QString& dmChannelId) const
{
    for (const DmChannel& dm : dmChannels)
        if (dm.dmChannelId() == dmChannelId)
            return &dm;
    return nullptr;
}

// Sums the whole hash, including an id that has no record in dmChannels.
int DmListState::totalUnread() const
{
    int sum = 0;
    for (int v : unreadCounts)
        sum += v;
    return sum;
}

std::int64_t dmRecencyKey(const DmChannel& dm)
{
    return dm.lastMessageAt() ? dm.lastMessageAt()->microseconds() : dm.createdAt().microseconds();
}

QList<DmChannel> sortDmsByRecency(const QList<DmChannel>& list)
{
    QList<DmChannel> out = list;
    std::stable_sort(out.begin(), out.end(), [](const DmChannel& a, const DmChannel& b) {
        const std::int64_t ka = dmRecencyKey(a);
        const std::int64_t kb = dmRecencyKey(b);
        if (ka != kb)
            return ka > kb;
        // As text "9" is greater than "10", so on equal keys "9" comes first.
        return a.dmChannelId() > b.dmChannelId();
    });
    return out;
}

const DmChannelMember* dmOtherMember(const DmChannel& dm, const QString& viewerId)
{
    for (const DmChannelMember& m : dm.members())
        if (m.userId() != viewerId)
            return &m;
    return nullptr;
}

QString dmTitle(const DmChannel& dm, const QString& viewerId)
{
    if (dm.isGroup()) {
        if (dm.name() && !dm.name()->trimmed().isEmpty())
            return *dm.name();
        QStringList names;
        for (const DmChannelMember& m : dm.members())
            if (m.userId() != viewerId)
                names.append(m.displayName());
        return names.isEmpty() ? QStringLiteral("Group") : names.join(QStringLiteral(", "));
    }
    if (const DmChannelMember* other = dmOtherMember(dm, viewerId))
        return other->displayName();
    // Reached when no member differs from the viewer; with no members at all the title is empty.
    return dm.members().isEmpty() ? QString() : dm.members().first().displayName();
}

} // namespace ch
