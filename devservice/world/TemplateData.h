#pragma once

// Server templates as the global service imports them: the templates the upstream template host
// serves (by code), whether that host can be reached, and how many imports one account may make
// per minute. The importer reads a template completely before it changes the world, so a
// refused template leaves nothing behind.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ch::devservice {

class World;

// One template, read and checked, ready to become a server.
struct TemplatePlan {
    struct Role {
        QString name;
        qint64 permissions = 0;
        qint64 color = 0;
        bool mentionable = false;
    };
    struct Category {
        QString sourceId;
        QString name;
        int position = 0;
    };
    struct Channel {
        QString name;
        QString type;  // "text", "voice", "announcement" or "forum"
        QString topic;
        QString parentSourceId;  // empty: top level
        int position = 0;
        int userLimit = 0;
        int bitrateKbps = 48;
    };
    QString name;
    QString description;
    std::optional<qint64> everyonePermissions;
    QList<Role> roles;
    QList<Category> categories;
    QList<Channel> channels;
    QStringList skipped;
};

// Why a template cannot be imported: the status and the detail the service answers with.
struct TemplateRefusal {
    int status = 400;
    QString detail;
    QString code;
};

// Every world's upstream host serves the demo template "corvidstudy" (the study-hall template
// of the test fixtures).
class TemplateData {
public:
    static constexpr qsizetype kMaxTemplateBytes = 1024 * 1024;
    static constexpr int kMaxChannels = 500;
    static constexpr int kMaxRoles = 250;

    explicit TemplateData(World& world);

    // The upstream host: the bytes it serves for a code (any bytes, as a broken host might).
    void putTemplate(const QString& code, const QByteArray& bytes) { m_templates.insert(code, bytes); }
    void removeTemplate(const QString& code) { m_templates.remove(code); }
    std::optional<QByteArray> fetch(const QString& code) const;
    void setUpstreamReachable(bool reachable) { m_reachable = reachable; }
    bool upstreamReachable() const { return m_reachable; }

    // At most this many imports per account in any 60 s.
    void setImportsPerMinute(int limit) { m_perMinute = limit; }
    // Seconds until the account may import again; 0 when it may now.
    int waitBeforeImport(const QString& userId, const QDateTime& now) const;
    void recordImport(const QString& userId, const QDateTime& now);

    // The code of a template link ("https://discord.new/<code>", "https://discord.com/template/
    // <code>", either without scheme, or the bare code); none for any other text.
    static std::optional<QString> templateCode(const QString& link);
    // Reads a template of the export format: {"code", "name", "serialized_source_guild": {"name",
    // "description", "roles": [...], "channels": [...]}, ...}.
    static std::optional<TemplatePlan> readTemplate(const QByteArray& bytes, TemplateRefusal& refusal);

private:
    QHash<QString, QByteArray> m_templates;
    bool m_reachable = true;
    int m_perMinute = 10;
    QHash<QString, QList<QDateTime>> m_imports;
};

}  // namespace ch::devservice
