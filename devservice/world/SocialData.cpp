/*
 * Finds and changes relationships, reports and whisper groups by walking the lists that SocialData
 * holds. The lookups return a pointer into the list itself, or null when nothing matches, so
 * callers edit records in place and must not keep the pointer once the list grows or shrinks.
 */
#include "devservice/world/SocialData.h"

#include "devservice/World.h"

namespace ch::devservice {

SocialData::SocialData(World&)
{
}

Relationship* SocialData::relationship(const QString& a, const QString& b)
{
    // Matches the pair in either order: a record stored as (x, y) is also found for (y, x).
    for (Relationship& r : m_relationships)
        if (r.involves(a) && r.other(a) == b)
            return &r;
    return nullptr;
}

Relationship& SocialData::setRelationship(const QString& a, const QString& b, Relationship::Kind kind,
                                          const QString& by)
{
    // Reusing the pair's record keeps it to one entry, which removeRelationship relies on when it
    // stops at the first match.
    Relationship* r = relationship(a, b);
    if (!r) {
        m_relationships.append(Relationship{a, b, kind, {}, {}, QDateTime::currentDateTimeUtc()});
        r = &m_relationships.last();
    }
    r->kind = kind;
    // Going from Pending to Friends empties requestedBy, so no name outlives the kind it belongs
    // to.
    r->requestedBy = kind == Relationship::Kind::Pending ? by : QString();
    r->blockedBy = kind == Relationship::Kind::Blocked ? by : QString();
    r->createdAt = QDateTime::currentDateTimeUtc();
    return *r;
}

bool SocialData::removeRelationship(const QString& a, const QString& b)
{
    for (qsizetype i = 0; i < m_relationships.size(); ++i) {
        if (m_relationships[i].involves(a) && m_relationships[i].other(a) == b) {
            m_relationships.removeAt(i);
            return true;
        }
    }
    return false;
}

QList<Relationship> SocialData::relationshipsOf(const QString& userId) const
{
    QList<Relationship> out;
    for (const Relationship& r : m_relationships)
        if (r.involves(userId))
            out.append(r);
    return out;
}

ModerationReport* SocialData::report(const QString& reportId)
{
    for (ModerationReport& r : m_reports)
        if (r.reportId == reportId)
            return &r;
    return nullptr;
}

WhisperGroupData* SocialData::whisperGroup(const QString& serverId, const QString& groupId)
{
    for (WhisperGroupData& g : m_groups)
        if (g.serverId == serverId && g.groupId == groupId)
            return &g;
    return nullptr;
}

}  // namespace ch::devservice
