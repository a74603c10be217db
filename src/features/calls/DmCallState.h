#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch {

// idle: no call; connecting: credentials or the media room are on their way; calling: a placed
// one-to-one call whose room is up while the other person has not joined; connected: in the call.
enum class DmCallPhase { idle, calling, connecting, connected };

enum class DmCallStartOutcome { connected, busy, failed };

struct DmCallParticipant {
    QString userId;  // the identity in the media room
    bool speaking = false;
    bool micLive = false;
    bool operator==(const DmCallParticipant&) const = default;
};

// The one direct-message call of the client. `dmChannelId` and `isGroup` are set when a call
// begins and never changed by copyWith; every call begins from fresh().
struct DmCallState {
    DmCallPhase phase = DmCallPhase::idle;
    std::optional<QString> dmChannelId;
    bool isGroup = false;
    QList<DmCallParticipant> participants;  // sorted by userId, the user included
    bool selfMuted = false;
    bool selfDeafened = false;
    bool cameraOn = false;
    bool screensharing = false;

    bool operator==(const DmCallState&) const = default;

    bool isActiveFor(const QString& id) const { return phase != DmCallPhase::idle && dmChannelId == id; }
    static DmCallState idle() { return {}; }
    static DmCallState fresh(DmCallPhase phase, const QString& dmChannelId, bool isGroup);

    // copyWith, one field at a time; `dmChannelId` and `isGroup` stay.
    DmCallState withPhase(DmCallPhase v) const { auto s = *this; s.phase = v; return s; }
    DmCallState withParticipants(QList<DmCallParticipant> v) const { auto s = *this; s.participants = std::move(v); return s; }
    DmCallState withSelfMuted(bool v) const { auto s = *this; s.selfMuted = v; return s; }
    DmCallState withSelfDeafened(bool v) const { auto s = *this; s.selfDeafened = v; return s; }
    DmCallState withCameraOn(bool v) const { auto s = *this; s.cameraOn = v; return s; }
    DmCallState withScreensharing(bool v) const { auto s = *this; s.screensharing = v; return s; }
};

// The last sets of the room's three streams, and what they make of a call.
struct DmCallRoomSets {
    QList<QString> roster;  // in the order the room gave them (a set: no duplicates)
    QList<QString> speakers;
    QList<QString> liveMics;

    // Roster, then speakers, then live microphones, duplicates dropped, first seen order kept.
    QStringList unionIds() const;
    // One participant per id of the union, sorted by userId.
    QList<DmCallParticipant> participants() const;
};

// The state after the room's sets changed: the participants replaced, and a placed one-to-one
// call turns connected once someone besides the user is in it. Idle stays idle.
DmCallState recomputeParticipants(const DmCallState& state, const DmCallRoomSets& sets);

// Whose screen share is pinned: the first id of the union that is not the user, so that a
// partner's shared audio is heard; the user only when alone.
std::optional<QString> pinnedScreenShareOf(const QStringList& unionIds, const QString& ownIdentity);

// The room's sets turned into the ordered lists the union reads (sorted, since sets carry no
// order of their own).
QList<QString> orderedIds(const QSet<QString>& ids);

} // namespace ch
