/*
 * Turns the JSON replies about battery drain and client errors into plain structs. Each fromJson
 * sets up a FieldReader with the record's name and the object, then pulls the keys through it. The
 * page types hand their list to records, which reads the elements as the row type. readGroup holds
 * the keys that a list entry and the detail reply share. A few keys are read only so that a bad
 * value fails the reply, and their result is thrown away.
 */
#include "models/AdminTelemetry.h"

#include "models/FieldReader.h"

namespace ch {

namespace {
// The reader answers whether the key is there and reports a failure, while the raw object supplies
// the type and the number. Having no value stays distinct from 0, so a row without an average does
// not look like a row without drain.
std::optional<double> realOrNone(const detail::FieldReader& in, const QJsonObject& o, const QString& key)
{
    if (!in.has(key))
        return std::nullopt;
    if (!o.value(key).isDouble())
        in.fail(key, QStringLiteral("expected a number"));
    return o.value(key).toDouble();
}

// Fills the group in place, so the same code serves a ClientErrorGroup and the base part of a
// ClientErrorGroupDetail. The reader comes from the caller and so carries the caller's record
// name.
void readGroup(const detail::FieldReader& in, ClientErrorGroup& g)
{
    g.fingerprint = in.text(QStringLiteral("fingerprint"));
    g.firstSeen = in.date(QStringLiteral("first_seen"));
    g.lastSeen = in.date(QStringLiteral("last_seen"));
    // A missing number becomes 0, whereas a missing optional text below stays without a value.
    g.count = in.wholeOrNone(QStringLiteral("count")).value_or(0);
    g.distinctUsers = in.wholeOrNone(QStringLiteral("distinct_users")).value_or(0);
    g.sampleMessage = in.textOrNone(QStringLiteral("sample_message"));
    g.lastBuild = in.textOrNone(QStringLiteral("last_build"));
    g.lastPlatform = in.textOrNone(QStringLiteral("last_platform"));
    g.lastAppEnv = in.textOrNone(QStringLiteral("last_app_env"));
    g.lastUserId = in.textOrNone(QStringLiteral("last_user_id"));
    g.resolvedAt = in.dateOrNone(QStringLiteral("resolved_at"));
    g.notes = in.textOrNone(QStringLiteral("notes"));
}
} // namespace

BatteryStatRow BatteryStatRow::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("BatteryStatRow"), o);
    BatteryStatRow r;
    r.platform = in.textOr(QStringLiteral("platform"), QStringLiteral("unknown"));
    r.build = in.textOr(QStringLiteral("build"), QStringLiteral("unknown"));
    r.sampleCount = in.wholeOrNone(QStringLiteral("sample_count")).value_or(0);
    r.avgDropPctPerHour = realOrNone(in, o, QStringLiteral("avg_drop_pct_per_hour"));
    r.avgReconnects = realOrNone(in, o, QStringLiteral("avg_reconnects"));
    return r;
}

BatteryStatsPage BatteryStatsPage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("BatteryStatsPage"), o);
    return BatteryStatsPage{in.records<BatteryStatRow>(QStringLiteral("stats"))};
}

ClientErrorGroup ClientErrorGroup::fromJson(const QJsonObject& o)
{
    ClientErrorGroup g;
    readGroup(detail::FieldReader(QStringLiteral("ClientErrorGroup"), o), g);
    return g;
}

ClientErrorGroupPage ClientErrorGroupPage::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ClientErrorGroupPage"), o);
    (void)in.wholeOrNone(QStringLiteral("count"));
    // The number read above is not compared with the length of this list.
    return ClientErrorGroupPage{in.records<ClientErrorGroup>(QStringLiteral("groups"))};
}

ClientErrorEvent ClientErrorEvent::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ClientErrorEvent"), o);
    (void)in.text(QStringLiteral("id"));
    ClientErrorEvent e;
    e.ts = in.date(QStringLiteral("ts"));
    e.userId = in.textOrNone(QStringLiteral("user_id"));
    e.userHandle = in.textOrNone(QStringLiteral("user_handle"));
    e.build = in.textOrNone(QStringLiteral("build"));
    e.platform = in.textOrNone(QStringLiteral("platform"));
    e.stack = in.textOrNone(QStringLiteral("stack"));
    return e;
}

ClientErrorGroupDetail ClientErrorGroupDetail::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ClientErrorGroupDetail"), o);
    ClientErrorGroupDetail d;
    // The detail binds to its ClientErrorGroup base here, so the shared keys land in the inherited
    // fields.
    readGroup(in, d);
    d.sampleStack = in.textOrNone(QStringLiteral("sample_stack"));
    d.events = in.records<ClientErrorEvent>(QStringLiteral("events"));
    return d;
}

ClientErrorResolveResult ClientErrorResolveResult::fromJson(const QJsonObject& o)
{
    const detail::FieldReader in(QStringLiteral("ClientErrorResolveResult"), o);
    (void)in.text(QStringLiteral("fingerprint"));
    (void)in.dateOrNone(QStringLiteral("resolved_at"));
    return {};
}

} // namespace ch
