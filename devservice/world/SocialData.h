/*
 * Holds the social state of the service in memory: one record per pair of accounts, moderation
 * reports, whisper groups and each server's whisper switches. Callers get references and pointers
 * to the stored records and change them directly, while relationships are created and removed
 * through the methods that keep a pair unique.
 */
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch::devservice {

class World;

// A relationship between two accounts, kept once for the pair.
struct Relationship {
    enum class Kind { Pending, Friends, Blocked };
    QString userA;
    QString userB;
    Kind kind = Kind::Pending;
    QString requestedBy;  // pending: who sent the request
    QString blockedBy;    // blocked: who blocked
    QDateTime createdAt;

    bool involves(const QString& userId) const { return userA == userId || userB == userId; }
    // Returns userA for an id that is on neither side, so check involves() first, as the lookups
    // do.
    QString other(const QString& userId) const { return userA == userId ? userB : userA; }
};

struct ModerationReport {
    QString reportId;
    QString reporterId;
    QString entityType;
    QString entityId;
    QString category;
    QString detail;
    QString entityServerId;
    QString entityChannelId;
    QString status = QStringLiteral("pending");
    QString actionNotes;
    QDateTime createdAt;
    QString reviewedBy;   // the operator who last changed the status
    QDateTime reviewedAt;
    QString actionTaken;
};

struct WhisperGroupData {
    QString groupId;
    QString serverId;
    QString ownerId;
    QString name;
    QString targetType;  // "users" or "channel"
    QStringList targetChannelIds;
    QStringList memberIds;
    int position = 0;
};

struct WhisperSwitches {
    bool usersAllowed = true;
    bool channelAllowed = true;
};

// Friends, blocks, moderation reports and whisper groups.
class SocialData {
public:
    explicit SocialData(World& world);

    Relationship* relationship(const QString& a, const QString& b);
    // Creates or overwrites the pair's record; `by` is kept for Pending and Blocked and dropped
    // for Friends. The creation time restarts on every call.
    Relationship& setRelationship(const QString& a, const QString& b, Relationship::Kind kind, const QString& by);
    // False when the pair has no record.
    bool removeRelationship(const QString& a, const QString& b);
    QList<Relationship> relationshipsOf(const QString& userId) const;

    QList<ModerationReport>& reports() { return m_reports; }
    ModerationReport* report(const QString& reportId);

    QList<WhisperGroupData>& whisperGroups() { return m_groups; }
    WhisperGroupData* whisperGroup(const QString& serverId, const QString& groupId);
    // A server asked about for the first time gets an entry with both switches on. Don't hold the
    // reference across a call for another server, since an insertion may move the entries.
    WhisperSwitches& whisperSwitches(const QString& serverId) { return m_switches[serverId]; }

public:
    // What a restart of the standalone service keeps (see WorldFile).
    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_relationships, m_reports, m_groups, m_switches);
    }

private:
    QList<Relationship> m_relationships;
    QList<ModerationReport> m_reports;
    QList<WhisperGroupData> m_groups;
    QHash<QString, WhisperSwitches> m_switches;
};

}  // namespace ch::devservice
