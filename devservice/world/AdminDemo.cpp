/*
 * Fills AdminData with sample audit entries, client error reports, battery reports and attempt
 * limits. The first function writes the lasting records, looking up the users they refer to by
 * handle, and then hands over to the fleet seeding. The second replaces the list of blocks and can
 * be called separately. All times are offsets from a clock reading taken inside each function.
 */
#include "devservice/world/AdminDemo.h"

#include "devservice/World.h"
#include "devservice/world/AdminData.h"
#include "devservice/world/FleetDemo.h"

#include <QJsonArray>
#include <QJsonObject>

#include <tuple>

namespace ch::devservice {

namespace {

// Builds the event as a client would upload it. The keys matter: fingerprintOf reads errorType,
// message and stackTrace, and the seeding below reads ts back as the time of receipt.
QJsonObject errorEvent(const QString& type, const QString& message, const QString& stack, const QString& build,
                       const QString& platform, const QDateTime& at)
{
    return QJsonObject{{QStringLiteral("ts"), at.toString(Qt::ISODateWithMs)},
                       {QStringLiteral("level"), QStringLiteral("error")},
                       {QStringLiteral("errorType"), type},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("stackTrace"), stack},
                       {QStringLiteral("buildNumber"), build},
                       {QStringLiteral("platform"), platform},
                       {QStringLiteral("appEnv"), QStringLiteral("production")}};
}

} // namespace

void seedAdminDemo(World& world)
{
    AdminData& admin = world.part<AdminData>();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    const User* raven = world.userByHandle(QStringLiteral("raven"));
    const User* demo = world.userByHandle(QStringLiteral("demo"));
    const User* shrike = world.userByHandle(QStringLiteral("shrike"));
    // A handle that is not found gives an empty id instead of a null dereference; demo and shrike
    // are treated the same way below.
    const QString operatorId = raven ? raven->userId : QString();
    const QStringList actions{QStringLiteral("ban_user"), QStringLiteral("unban_user"), QStringLiteral("toggle_server"),
                              QStringLiteral("clear_rate_limit"), QStringLiteral("revoke_session")};
    for (int i = 0; i < 64; ++i) {
        // The five actions take turns, so entry 0 is a ban, entry 2 a server switch and entry 5 a
        // ban again.
        const QString action = actions[i % actions.size()];
        const bool server = action == QLatin1String("toggle_server");
        const bool limit = action == QLatin1String("clear_rate_limit");
        // Stays empty for unban_user, clear_rate_limit and revoke_session, so entries without
        // details occur too.
        QJsonObject details;
        if (action == QLatin1String("ban_user"))
            details = QJsonObject{{QStringLiteral("reason"), QStringLiteral("spam in #general")},
                                  {QStringLiteral("evidence"), QJsonObject{{QStringLiteral("messages"), 14},
                                                                           {QStringLiteral("reports"), QJsonArray{QStringLiteral("r-1"), QStringLiteral("r-2")}}}}};
        else if (server)
            details = QJsonObject{{QStringLiteral("is_active"), i % 2 == 0}};
        // Server switches point at the first server of the world, cleared limits at nothing, and
        // the remaining actions at shrike, including revoke_session, whose target type is "user".
        const QString target = server ? (world.servers().empty() ? QString() : world.servers().front().serverId)
                               : limit ? QString()
                                       : (shrike ? shrike->userId : QString());
        // Appending keeps the newest-first order that AdminData::record makes by prepending,
        // because each entry is ten minutes older than the one before: entry 0 is 10 minutes old,
        // entry 63 is 640.
        admin.audit().append(AuditEntry{World::newId(), operatorId, action,
                                  server ? QStringLiteral("server") : limit ? QStringLiteral("rate_limit") : QStringLiteral("user"),
                                  target, details, now.addSecs(-600 * (i + 1))});
    }

    const QString crash = QStringLiteral("TypeError: Cannot read properties of undefined (reading 'id')\n"
                                         "    at MessageList.render (message_list.cpp:212)\n"
                                         "    at Scheduler.flush (scheduler.cpp:88)");
    const QString socket = QStringLiteral("GatewayError: heartbeat timed out\n    at GatewayLink.onTimer (gateway_link.cpp:301)");
    // The three TypeError reports agree in type, message and first stack line, so they fall into
    // one group although they come from two builds and two users. The GatewayError forms the
    // second group.
    const QList<std::pair<QString, QJsonObject>> reports{
        {demo ? demo->userId : QString(), errorEvent(QStringLiteral("TypeError"), QStringLiteral("Cannot read properties of undefined"),
                                                     crash, QStringLiteral("1042"), QStringLiteral("windows"), now.addSecs(-7200))},
        {operatorId, errorEvent(QStringLiteral("TypeError"), QStringLiteral("Cannot read properties of undefined"), crash,
                                QStringLiteral("1043"), QStringLiteral("windows"), now.addSecs(-1800))},
        {demo ? demo->userId : QString(), errorEvent(QStringLiteral("TypeError"), QStringLiteral("Cannot read properties of undefined"),
                                                     crash, QStringLiteral("1043"), QStringLiteral("windows"), now.addSecs(-600))},
        {shrike ? shrike->userId : QString(), errorEvent(QStringLiteral("GatewayError"), QStringLiteral("heartbeat timed out"),
                                                         socket, QStringLiteral("1043"), QStringLiteral("linux"), now.addSecs(-3600))},
    };
    // The time of receipt is parsed from the event's own ts, so the two agree to the millisecond,
    // which is as fine as the text goes.
    for (const auto& [userId, event] : reports)
        admin.clientErrors().append(ClientErrorReport{AdminData::fingerprintOf(event), userId, event,
                                                QDateTime::fromString(event.value(QStringLiteral("ts")).toString(), Qt::ISODateWithMs)});

    // Platform, build, battery drop in percent per hour, and reconnects. Several rows share a
    // platform and build: the two for Android 1043 average 3.0 and 1.0.
    const QList<std::tuple<QString, QString, double, double>> battery{
        {QStringLiteral("android"), QStringLiteral("1043"), 3.4, 1.2}, {QStringLiteral("android"), QStringLiteral("1043"), 2.6, 0.8},
        {QStringLiteral("ios"), QStringLiteral("1043"), 1.9, 0.4},     {QStringLiteral("ios"), QStringLiteral("1042"), 2.2, 0.6},
        {QStringLiteral("android"), QStringLiteral("1042"), 4.1, 2.0},
    };
    // These reports carry an empty user id, so they belong to no account.
    for (const auto& [platform, build, drop, reconnects] : battery)
        admin.batteryReports().append(BatteryReport{QString(),
                                       QJsonObject{{QStringLiteral("platform"), platform}, {QStringLiteral("build"), build},
                                                   {QStringLiteral("drop_pct_per_hour"), drop},
                                                   {QStringLiteral("reconnects"), reconnects}},
                                       now});

    seedFleetDemo(world);
}

void seedDemoRateLimits(World& world)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    AdminData& admin = world.part<AdminData>();
    // The call returns a reference to the stored list, so this assignment replaces whatever blocks
    // were there and a second call does not add duplicates. The expiry times differ: the
    // 300-second block is dropped by the first rateLimits() call after five minutes, the last one
    // after an hour. An IPv6 address brings colons of its own into the key, so the address is also
    // kept in its own field.
    admin.rateLimits() = {
        {QStringLiteral("rl:login:203.0.113.7"), QStringLiteral("203.0.113.7"), QStringLiteral("login"), 12, now.addSecs(2700)},
        {QStringLiteral("rl:pwreset:198.51.100.23"), QStringLiteral("198.51.100.23"), QStringLiteral("password_reset"), 6,
         now.addSecs(300)},
        {QStringLiteral("rl:login:198.51.100.23"), QStringLiteral("198.51.100.23"), QStringLiteral("login"), 9, now.addSecs(610)},
        {QStringLiteral("rl:pwmail:2001:db8::17"), QStringLiteral("2001:db8::17"), QStringLiteral("password_reset_email"), 4,
         now.addSecs(1800)},
        {QStringLiteral("rl:login:192.0.2.0/24"), QStringLiteral("192.0.2.0/24"), QStringLiteral("login"), 31, now.addSecs(3600)},
    };
}

}  // namespace ch::devservice
