/*
 * Holds the rules for showing and purging a retention entry as free functions without state.
 * Status, colour and label build on each other: holdStatusOf yields a fixed word that the other
 * two turn into display values. The purge functions take plain flags, so the dialog's options and
 * the final permission rest on the same two facts, expiry and legal hold.
 */
#include "features/admin/RetentionRules.h"

#include <QCoreApplication>

namespace ch::retention {

QString holdStatusOf(const RetentionEntry& e, const QDateTime& now)
{
    // Tested first because a purged entry stays "purged" whether or not its hold has run out.
    if (e.purgedAt)
        return QStringLiteral("purged");
    return e.isExpired(now) ? QStringLiteral("expired") : QStringLiteral("active");
}

QString holdStatusColor(const QString& status)
{
    if (status == QLatin1String("purged"))
        return QStringLiteral("#72767D");
    if (status == QLatin1String("expired"))
        return QStringLiteral("#FFB74D");
    // Reached for "active" and also for a status not known here.
    return QStringLiteral("#00E676");
}

QString holdStatusLabel(const QString& status)
{
    if (status == QLatin1String("active"))
        return QCoreApplication::translate("RetentionTab", "Active");
    if (status == QLatin1String("expired"))
        return QCoreApplication::translate("RetentionTab", "Expired");
    if (status == QLatin1String("purged"))
        return QCoreApplication::translate("RetentionTab", "Purged");
    // An unknown status is shown as it came instead of being hidden.
    return status;
}

QString entityTypeLabel(const QString& type)
{
    // The macro only marks the texts for translation; the lookup happens on each call, so a label
    // follows the translator installed at that time.
    static const std::pair<const char*, const char*> labels[] = {
        {"message", QT_TRANSLATE_NOOP("RetentionTab", "message")},
        {"dm_message", QT_TRANSLATE_NOOP("RetentionTab", "DM message")},
        {"channel", QT_TRANSLATE_NOOP("RetentionTab", "channel")},
        {"category", QT_TRANSLATE_NOOP("RetentionTab", "category")},
        {"role", QT_TRANSLATE_NOOP("RetentionTab", "role")},
        {"server", QT_TRANSLATE_NOOP("RetentionTab", "server")},
        {"attachment", QT_TRANSLATE_NOOP("RetentionTab", "attachment")},
        {"soundboard_sound", QT_TRANSLATE_NOOP("RetentionTab", "soundboard sound")},
        {"custom_emoji", QT_TRANSLATE_NOOP("RetentionTab", "custom emoji")},
        {"forum_post", QT_TRANSLATE_NOOP("RetentionTab", "forum post")},
        {"forum_comment", QT_TRANSLATE_NOOP("RetentionTab", "forum comment")},
        {"dm_channel", QT_TRANSLATE_NOOP("RetentionTab", "DM channel")},
        {"user", QT_TRANSLATE_NOOP("RetentionTab", "user")},
    };
    for (const auto& [value, label] : labels)
        if (type == QLatin1String(value))
            return QCoreApplication::translate("RetentionTab", label);
    // A type missing from the table still becomes readable: "voice_clip" would give "voice clip".
    return QString(type).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// Returns Kind::None when the entry lacks the ids needed to open something. An empty id counts the
// same as a missing one.
InspectTarget inspectTargetOf(const RetentionEntry& e)
{
    InspectTarget t;
    const QString server = e.serverId.value_or(QString());
    const QString channel = e.channelId.value_or(QString());
    if (e.entityType == QLatin1String("server")) {
        if (!server.isEmpty())
            t = InspectTarget{InspectTarget::Kind::Server, server, {}, {}};
        return t;
    }
    if (channel.isEmpty())
        return t;
    const bool dm = e.entityType.startsWith(QLatin1String("dm_"));
    // A channel outside direct messages can be opened only together with its server, while a DM
    // needs just the channel id.
    if (server.isEmpty() && !dm)
        return t;
    // Only for messages is the entity id a position within the channel. A "forum_post" with server
    // and channel ids opens the channel without an anchor.
    const bool anchored = e.entityType == QLatin1String("message") || e.entityType == QLatin1String("dm_message");
    return InspectTarget{dm ? InspectTarget::Kind::Dm : InspectTarget::Kind::Channel, dm ? QString() : server, channel,
                         anchored ? e.entityId : QString()};
}

PurgeRule purgeRuleOf(bool expired, bool legalHold)
{
    return PurgeRule{!expired, legalHold};
}

// The two conditions are independent. A running hold under legal hold needs both boxes ticked, an
// expired one under legal hold only the clearance, and an expired one without legal hold neither.
bool purgeAllowed(bool expired, bool legalHold, bool overrideTicked, bool legalClearedTicked)
{
    if (!expired && !overrideTicked)
        return false;
    return !legalHold || legalClearedTicked;
}

} // namespace ch::retention
