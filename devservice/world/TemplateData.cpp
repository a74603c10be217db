/*
 * Keeps the templates the upstream host serves, counts imports per account, and turns the bytes of
 * a template export into a checked plan. An import is made of separate steps: templateCode gets
 * the code out of a link, fetch gives the bytes stored for it, and readTemplate makes a
 * TemplatePlan or fills in a refusal. The two static readers touch no stored state, while fetch
 * works on m_templates and the rate limit on m_imports. waitBeforeImport only asks, so the limit
 * takes effect only if recordImport is called for the imports made.
 */
#include "devservice/world/TemplateData.h"

#include "devservice/World.h"
#include "devservice/world/ServerData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace ch::devservice {

namespace {

// The template's permission bits that have a counterpart here; the others are dropped.
qint64 mapPermissions(quint64 upstream)
{
    struct Bit {
        quint64 from;
        qint64 to;
    };
    static const Bit bits[] = {
        {0x1, perm::createInvite},       {0x2, perm::kickMembers},     {0x4, perm::banMembers},
        {0x8, perm::administrator},      {0x10, perm::manageChannels}, {0x20, perm::manageServer},
        {0x400, perm::viewChannels},     {0x800, perm::sendMessages},  {0x8000, perm::attachFiles},
        {0x100000, perm::connect},       {0x200000, perm::speak},      {0x400000, perm::muteMembers},
        {0x800000, perm::deafenMembers}, {0x10000000, perm::manageRoles},
    };
    qint64 out = 0;
    // Bits are tested one by one, so 0x842 gives kickMembers and sendMessages, while its 0x40 has
    // no row in the table and vanishes without an error.
    for (const Bit& b : bits)
        if (upstream & b.from)
            out |= b.to;
    return out;
}

// The permission set as the format writes it: a decimal text (or, in old exports, a number).
std::optional<quint64> readPermissions(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const quint64 n = value.toString().toULongLong(&ok);
        return ok ? std::optional<quint64>(n) : std::nullopt;
    }
    // A double holds whole numbers exactly only up to 2^53, so high permission bits are exact for
    // certain only in the text form. A negative number counts as unreadable.
    if (value.isDouble() && value.toDouble() >= 0)
        return quint64(value.toDouble());
    return std::nullopt;
}

// Ids are snowflake texts in real exports and small numbers in templates.
QString idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return {};
}

// The pointer goes into plan.channels and stays good only until the next append to that list, so a
// caller has to finish one channel before it adds another.
TemplatePlan::Channel* channelOf(TemplatePlan& plan, const QString& type)
{
    plan.channels.append(TemplatePlan::Channel{});
    plan.channels.last().type = type;
    return &plan.channels.last();
}

}  // namespace

TemplateData::TemplateData(World&)
{
    // The upstream host serves the demo template in every world.
    QFile file(QStringLiteral(":/devservice/templates/study-hall.json"));
    // If the resource cannot be opened, the host starts without a template and fetch finds nothing
    // for the code.
    if (file.open(QIODevice::ReadOnly))
        putTemplate(QStringLiteral("corvidstudy"), file.readAll());
}

std::optional<QByteArray> TemplateData::fetch(const QString& code) const
{
    const auto found = m_templates.constFind(code);
    if (found == m_templates.constEnd())
        return std::nullopt;
    return *found;
}

int TemplateData::waitBeforeImport(const QString& userId, const QDateTime& now) const
{
    const QList<QDateTime> recent = m_imports.value(userId);
    QList<QDateTime> inWindow;
    for (const QDateTime& at : recent)
        if (at.secsTo(now) < 60)
            inWindow.append(at);
    // Below the limit there is no wait. Otherwise the oldest import still in the window decides,
    // and it comes first because recordImport appends in call order: with a limit of 10 and ten
    // imports, the oldest 45 s ago, the answer is 60 - 45 = 15. With a limit of 0 the window can
    // be empty, and the answer is then a full 60.
    if (inWindow.size() < m_perMinute)
        return 0;
    return inWindow.isEmpty() ? 60 : int(std::max<qint64>(1, 60 - inWindow.first().secsTo(now)));
}

void TemplateData::recordImport(const QString& userId, const QDateTime& now)
{
    QList<QDateTime>& list = m_imports[userId];
    // Drops what waitBeforeImport no longer counts, using the same 60 s border, so an account's
    // list does not keep imports long past. The two borders have to change together.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const QDateTime& at) { return at.secsTo(now) >= 60; }),
               list.end());
    list.append(now);
}

std::optional<QString> TemplateData::templateCode(const QString& link)
{
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z0-9]{2,40}$"));
    // The whole text must match, so a query string or a further path gives no code, while one
    // closing slash is allowed: a link ending in "abc123/" gives "abc123".
    static const QRegularExpression form(QStringLiteral(
        "^(?:https?://)?(?:www\\.)?(?:discord\\.new/|discord\\.com/template/)([A-Za-z0-9]{2,40})/?$"));
    const QString trimmed = link.trimmed();
    if (bare.match(trimmed).hasMatch())
        return trimmed;
    const QRegularExpressionMatch match = form.match(trimmed);
    if (match.hasMatch())
        return match.captured(1);
    return std::nullopt;
}

std::optional<TemplatePlan> TemplateData::readTemplate(const QByteArray& bytes, TemplateRefusal& refusal)
{
    // Sets status, detail and code together with the empty result. On success refusal stays as the
    // caller passed it, so only the returned optional tells whether the read worked.
    const auto refuse = [&](int status, const QString& detail, const QString& code) {
        refusal = TemplateRefusal{status, detail, code};
        return std::nullopt;
    };
    // Checked before parsing, so oversized input costs no JSON work.
    if (bytes.size() > kMaxTemplateBytes)
        return refuse(413, QStringLiteral("The template is too large to import"), QStringLiteral("template_too_large"));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refuse(400, QStringLiteral("The template could not be read"), QStringLiteral("invalid_template"));
    // A missing value or one of another type becomes an empty object here, so the check below
    // catches it together with a server without a name.
    const QJsonObject source = document.object().value(QLatin1String("serialized_source_guild")).toObject();
    const QString name = source.value(QLatin1String("name")).toString().trimmed();
    if (source.isEmpty() || name.isEmpty())
        return refuse(400, QStringLiteral("The template has no server in it"), QStringLiteral("invalid_template"));
    const QJsonArray roles = source.value(QLatin1String("roles")).toArray();
    const QJsonArray channels = source.value(QLatin1String("channels")).toArray();
    // The raw entries are counted, so categories, channel kinds that are skipped later and the
    // @everyone role all use up these limits.
    if (channels.size() > kMaxChannels || roles.size() > kMaxRoles)
        return refuse(413, QStringLiteral("The template has more channels or roles than a server may hold"),
                      QStringLiteral("template_too_large"));

    TemplatePlan plan;
    plan.name = name.left(100);
    plan.description = source.value(QLatin1String("description")).toString().left(500);
    for (const QJsonValue& item : roles) {
        const QJsonObject role = item.toObject();
        const QString roleName = role.value(QLatin1String("name")).toString().trimmed();
        const std::optional<quint64> bits = readPermissions(role.value(QLatin1String("permissions")));
        // One unreadable role refuses the whole template, unlike an unsupported channel kind,
        // which is only noted as skipped.
        if (roleName.isEmpty() || !bits)
            return refuse(400, QStringLiteral("A role of the template has no name or permissions"),
                          QStringLiteral("invalid_template"));
        // This role fills a field of its own and does not enter plan.roles. Without it
        // everyonePermissions stays unset; if it appears twice, the later one wins.
        if (roleName == QLatin1String("@everyone")) {
            plan.everyonePermissions = mapPermissions(*bits);
            continue;
        }
        plan.roles.append(TemplatePlan::Role{roleName.left(100), mapPermissions(*bits),
                                             qint64(role.value(QLatin1String("color")).toDouble()) & 0xFFFFFF,
                                             role.value(QLatin1String("mentionable")).toBool()});
    }
    // Category ids are gathered in a pass of their own because a channel may stand before its
    // category in the array, and the second pass needs all of them to check parent_id.
    QStringList categoryIds;
    for (const QJsonValue& item : channels) {
        const QJsonObject channel = item.toObject();
        if (channel.value(QLatin1String("type")).toInt(-1) == 4)
            categoryIds.append(idText(channel.value(QLatin1String("id"))));
    }
    for (const QJsonValue& item : channels) {
        const QJsonObject channel = item.toObject();
        const QString channelName = channel.value(QLatin1String("name")).toString().trimmed();
        // A missing type must not read as 0, which is the text kind, so -1 stands for it and ends
        // up among the skipped channels.
        const int kind = channel.value(QLatin1String("type")).toInt(-1);
        if (channelName.isEmpty())
            return refuse(400, QStringLiteral("A channel of the template has no name"), QStringLiteral("invalid_template"));
        const int position = channel.value(QLatin1String("position")).toInt();
        if (kind == 4) {
            plan.categories.append(
                TemplatePlan::Category{idText(channel.value(QLatin1String("id"))), channelName.left(100), position});
            continue;
        }
        static const QHash<int, QString> types{{0, QStringLiteral("text")}, {2, QStringLiteral("voice")},
                                               {5, QStringLiteral("announcement")}, {15, QStringLiteral("forum")}};
        const auto type = types.constFind(kind);
        if (type == types.constEnd()) {
            plan.skipped.append(kind == 13 ? QStringLiteral("stage channel ") + channelName
                                           : QStringLiteral("channel ") + channelName);
            continue;
        }
        TemplatePlan::Channel* out = channelOf(plan, *type);
        out->name = channelName.left(100);
        out->topic = channel.value(QLatin1String("topic")).toString().left(1024);
        const QString parent = idText(channel.value(QLatin1String("parent_id")));
        // A parent that is not one of the template's categories would point at nothing, so such a
        // channel goes to the top level.
        out->parentSourceId = categoryIds.contains(parent) ? parent : QString();
        out->position = position;
        // A missing limit reads as 0, and 150 becomes 99.
        out->userLimit = std::clamp(channel.value(QLatin1String("user_limit")).toInt(), 0, 99);
        const int bitrate = channel.value(QLatin1String("bitrate")).toInt();
        // The division turns bits per second into kilobits: 64000 becomes 64, while 5000 gives 5
        // and is raised to 8. A missing or zero bitrate keeps the plan's default of 48.
        if (bitrate > 0)
            out->bitrateKbps = std::clamp(bitrate / 1000, 8, 384);
        if (!channel.value(QLatin1String("permission_overwrites")).toArray().isEmpty())
            plan.skipped.append(QStringLiteral("permission overwrites of ") + channelName);
    }
    // A missing key reads as undefined, which isNull does not count as null. Without the contains
    // test, templates that lack the key would report a skipped AFK channel.
    if (!source.value(QLatin1String("afk_channel_id")).isNull() && source.contains(QLatin1String("afk_channel_id")))
        plan.skipped.append(QStringLiteral("AFK channel"));
    return plan;
}

}  // namespace ch::devservice
