/*
 * Derives changed copies of the direct-message list state, its sort order and the titles shown for
 * a conversation. Titles build on dmOthers, which leaves out the viewer: groups join several
 * names, while one-to-one conversations go through dmPartner to a single member.
 */
#include "features/common/DmListState.h"

#include <QCoreApplication>

#include <algorithm>

namespace ch {

// An absent field keeps its current value, so an absent selectedDmId does not deselect; that takes
// clearSelectedDm.
DmListState DmListState::copyWith(const Changes& c) const
{
    DmListState out = *this;
    if (c.dmChannels)
        out.dmChannels = *c.dmChannels;
    if (c.selectedDmId)
        out.selectedDmId = c.selectedDmId;
    // Runs after the assignment above, which is why clearing wins when both are given.
    if (c.clearSelectedDm)
        out.selectedDmId.reset();
    if (c.isLoading)
        out.isLoading = *c.isLoading;
    if (c.unreadCounts)
        out.unreadCounts = *c.unreadCounts;
    return out;
}

const DmChannel* DmListState::find(const QString& dmChannelId) const
{
    for (const DmChannel& dm : dmChannels)
        if (dm.dmChannelId() == dmChannelId)
            return &dm;
    return nullptr;
}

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
        // Distinct ids never tie, so the result does not depend on the order of the input.
        return a.dmChannelId() > b.dmChannelId();
    });
    return out;
}

QList<DmChannelMember> dmOthers(const DmChannel& dm, const QString& viewerId)
{
    if (viewerId.isEmpty())
        return dm.members();
    QList<DmChannelMember> out;
    for (const DmChannelMember& m : dm.members())
        if (m.userId() != viewerId)
            out.append(m);
    return out;
}

std::optional<DmChannelMember> dmPartner(const DmChannel& dm, const QString& viewerId)
{
    const QList<DmChannelMember> others = dmOthers(dm, viewerId);
    if (!others.isEmpty())
        return others.first();
    // Reached when the viewer is the only member, who then stands as the partner.
    if (!dm.members().isEmpty())
        return dm.members().first();
    return std::nullopt;
}

namespace {
QString groupTitle(const DmChannel& dm, const QString& viewerId)
{
    const QString trimmed = dm.name().value_or(QString()).trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    const QList<DmChannelMember> others = dmOthers(dm, viewerId);
    QStringList names;
    for (qsizetype i = 0; i < others.size() && i < 3; ++i)
        names.append(others[i].displayName());
    QString title = names.join(QStringLiteral(", "));
    // Five others give three names and ", +2 more"; exactly three give no suffix.
    if (others.size() > 3)
        title += QStringLiteral(", ")
                 + QCoreApplication::translate("DmList", "+%1 more").arg(others.size() - 3);
    // Empty when there are no others, or when the only one has an empty display name.
    if (!title.isEmpty())
        return title;
    if (dm.name())
        return *dm.name();
    return QCoreApplication::translate("DmList", "Group");
}
} // namespace

QString dmListTitle(const DmChannel& dm, const QString& viewerId)
{
    if (dm.isGroup())
        return groupTitle(dm, viewerId);
    if (const std::optional<DmChannelMember> partner = dmPartner(dm, viewerId))
        return partner->displayName();
    return dm.name().value_or(QStringLiteral("DM"));
}

QString dmScreenTitle(const DmChannel& dm, const QString& viewerId)
{
    if (dm.isGroup())
        return groupTitle(dm, viewerId);
    const std::optional<DmChannelMember> partner = dmPartner(dm, viewerId);
    // Unlike dmListTitle, an empty display name falls through to the record's name here.
    if (partner && !partner->displayName().isEmpty())
        return partner->displayName();
    return dm.name().value_or(QStringLiteral("DM"));
}

} // namespace ch
