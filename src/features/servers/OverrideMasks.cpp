/*
 * Splits loaded overrides into editable role masks and a list of other subjects' overrides, and
 * joins them again for a save. Each role has one entry with an allow and a deny set; a missing
 * entry reads as inherit for every bit.
 */
#include "features/servers/OverrideMasks.h"

#include "core/permissions/PermissionChecker.h"

namespace ch {

OverrideMasks::OverrideMasks(const QList<ChannelOverride>& loaded)
{
    for (const ChannelOverride& o : loaded) {
        if (o.subjectType() != QLatin1String("role")) {
            others_.append(o);
            continue;
        }
        const OverrideMask mask{o.allow(), o.deny()};
        // A role that occurs twice keeps its first position but takes the later mask, so one entry
        // per role holds.
        auto it = std::find_if(roles_.begin(), roles_.end(), [&](const auto& e) { return e.first == o.subjectId(); });
        if (it != roles_.end())
            it->second = mask;
        else
            roles_.append({o.subjectId(), mask});
    }
}

const OverrideMask* OverrideMasks::mask(const QString& roleId) const
{
    // The pointer leads into roles_, so it must not be kept across a change to the list.
    for (const auto& [id, mask] : roles_)
        if (id == roleId)
            return &mask;
    return nullptr;
}

int OverrideMasks::triState(const QString& roleId, qint64 bit) const
{
    const OverrideMask* m = mask(roleId);
    if (!m)
        return 0;
    if (PermissionChecker::has(m->allow, bit))
        return 1;
    return PermissionChecker::has(m->deny, bit) ? -1 : 0;
}

void OverrideMasks::setTriState(const QString& roleId, qint64 bit, int value)
{
    // Zero names no permission, and returning here also avoids adding an entry for the role.
    if (bit == 0)
        return;
    auto it = std::find_if(roles_.begin(), roles_.end(), [&](const auto& e) { return e.first == roleId; });
    if (it == roles_.end()) {
        roles_.append({roleId, OverrideMask{}});
        it = std::prev(roles_.end());
    }
    OverrideMask& m = it->second;
    // The bit is first taken out of both sets, so it ends in one at most. Subtraction is right
    // only for a bit that is set, hence the tests. With allow 6 and deny 0, putting bit 2 to -1
    // leaves allow 4 and deny 2; putting it to 0 leaves allow 4 and deny 0.
    if (PermissionChecker::has(m.allow, bit))
        m.allow -= bit;
    if (PermissionChecker::has(m.deny, bit))
        m.deny -= bit;
    if (value == 1)
        m.allow += bit;
    else if (value == -1)
        m.deny += bit;
}

QList<ChannelOverride> OverrideMasks::toOverrides() const
{
    QList<ChannelOverride> out;
    // A role whose bits are all back at inherit is left out, although its entry stays in roles_.
    for (const auto& [id, m] : roles_)
        if (m.allow != 0 || m.deny != 0)
            out.append(ChannelOverride(QStringLiteral("role"), id, m.allow, m.deny));
    out.append(others_);
    return out;
}

} // namespace ch
