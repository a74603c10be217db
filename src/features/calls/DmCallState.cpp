/*
 * Turns the room's id sets and the current call state into the next call state, without keeping
 * anything between calls. The three sets are merged into one id list, that list becomes the sorted
 * participants, and their number decides whether a placed call has been joined.
 */
#include "features/calls/DmCallState.h"

#include <algorithm>

namespace ch {

DmCallState DmCallState::fresh(DmCallPhase phase, const QString& dmChannelId, bool isGroup)
{
    DmCallState s;
    s.phase = phase;
    s.dmChannelId = dmChannelId;
    s.isGroup = isGroup;
    return s;
}

QStringList DmCallRoomSets::unionIds() const
{
    QStringList out;
    for (const QList<QString>* list : {&roster, &speakers, &liveMics}) {
        for (const QString& id : *list) {
            if (!out.contains(id))
                out.append(id);
        }
    }
    return out;
}

QList<DmCallParticipant> DmCallRoomSets::participants() const
{
    QList<DmCallParticipant> out;
    for (const QString& id : unionIds())
        out.append({id, speakers.contains(id), liveMics.contains(id)});
    // A fixed order makes the result independent of who arrived first: rosters [b, a] and [a, b]
    // both give a, b, so the resulting states compare equal.
    std::sort(out.begin(), out.end(), [](const DmCallParticipant& a, const DmCallParticipant& b) {
        return QString::compare(a.userId, b.userId, Qt::CaseSensitive) < 0;
    });
    return out;
}

DmCallState recomputeParticipants(const DmCallState& state, const DmCallRoomSets& sets)
{
    if (state.phase == DmCallPhase::idle)
        return state;
    QList<DmCallParticipant> list = sets.participants();
    // The size must be read before the list is moved below. While calling, one id keeps the phase
    // and two turn it connected; a connecting call stays connecting however many ids there are.
    const DmCallPhase phase = state.phase == DmCallPhase::calling && list.size() >= 2 ? DmCallPhase::connected : state.phase;
    return state.withPhase(phase).withParticipants(std::move(list));
}

std::optional<QString> pinnedScreenShareOf(const QStringList& unionIds, const QString& ownIdentity)
{
    for (const QString& id : unionIds) {
        if (id != ownIdentity)
            return id;
    }
    if (!unionIds.isEmpty())
        return unionIds.first();
    return std::nullopt;
}

QList<QString> orderedIds(const QSet<QString>& ids)
{
    QList<QString> out(ids.begin(), ids.end());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace ch
