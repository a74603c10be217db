#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch::devservice {

class World;

// A deleted message as the registry keeps it: gone from its channel, still readable by operators.
struct RetainedMessage {
    QString messageId;
    QString channelId;  // a server channel or a direct-message channel
    QString authorId;
    QString content;
    QDateTime createdAt;
    QDateTime deletedAt;
};

// An earlier text of an edited message, replaced at `editedAt`.
struct MessageEdit {
    QString editId;
    QString messageId;
    QString oldContent;
    QDateTime editedAt;
};

// One entry of the retention registry: a deleted thing kept until its hold ends.
struct RetentionRecord {
    QString entryId;
    QString entityType;
    QString entityId;
    QString serverId;   // empty: none
    QString channelId;  // empty: none
    QString authorId;   // empty: none
    QString deletedBy;
    QString reason;     // "legal_hold", "legal_hold:…", "user_deleted", …
    QString clusterId;  // empty: kept by the global service
    QStringList objectKeys;
    QDateTime holdUntil;
    std::optional<QDateTime> purgedAt;
    QDateTime createdAt;
};

// A file a report points at that the local service keeps itself (the demo's evidence).
struct EvidenceFile {
    QString fileId;
    QString filename;
    QString contentType;
    QByteArray bytes;
    QString status = QStringLiteral("available");  // the scan state
};

// What operators moderate with: the retention registry with its holds, the
// retained deleted messages and earlier texts of edited ones, and evidence files with their
// short-lived download tokens.
class ModerationData {
public:
    explicit ModerationData(World&) {}

    QList<RetainedMessage>& retained() { return m_retained; }
    QList<MessageEdit>& edits() { return m_edits; }
    QList<RetentionRecord>& retention() { return m_retention; }
    RetentionRecord* retentionEntry(const QString& entryId);
    QList<EvidenceFile>& files() { return m_files; }
    EvidenceFile* file(const QString& fileId);

    // A token for one file (an evidence file or a stored attachment) that lapses after
    // `lifetimeSeconds`; resolve() gives the file id while it holds.
    QString issueToken(const QString& fileId, int lifetimeSeconds);
    std::optional<QString> resolve(const QString& token);

    // Test switch: history pages repeat this many messages of the page before them, as a service
    // whose history moves between two requests does.
    int historyOverlap = 0;

    template <class Visit>
    decltype(auto) persisted(Visit&& visit)
    {
        return visit(m_retained, m_edits, m_retention, m_files);
    }

private:
    struct Token {
        QString fileId;
        QDateTime expiresAt;
    };
    QList<RetainedMessage> m_retained;
    QList<MessageEdit> m_edits;
    QList<RetentionRecord> m_retention;
    QList<EvidenceFile> m_files;
    QHash<QString, Token> m_tokens;  // not kept across restarts: they lapse anyway
};

// Seeds the demo world's moderation: reports of every kind, retention entries with active,
// expired and legal holds, data requests, a channel history with edits and deletions.
void seedModerationDemo(World& world);

}  // namespace ch::devservice
