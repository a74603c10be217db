#pragma once

// The global service's diagnostic answers: its detailed health with the build that answered, one
// self-test run with the datastore snapshot it collects, and its redacted configuration. The
// admin console shows them. In their own namespace: the client's own build facts are a different
// `BuildInfo`.

#include "models/Record.h"

namespace ch::diagnostics {

#define CH_DIAGNOSTICS_BUILD_INFO_FIELDS(F)                                                     \
    F(QString, version, "version", required)                                                    \
    F(QString, gitSha, "git_sha", required)                                                     \
    F(QString, buildTime, "build_time", required)

// The build of the server that answered; the build time is kept as the text it came as.
class BuildInfo {
    CH_RECORD(BuildInfo, CH_DIAGNOSTICS_BUILD_INFO_FIELDS)
};

#define CH_HEALTH_DETAILED_RESPONSE_FIELDS(F)                                                   \
    F(QString, status, "status", required)                                                      \
    F(QJsonObject, components, "components", required)                                          \
    F(BuildInfo, buildInfo, "build_info", required)

// One entry per component of the service, kept untyped: a value is an object with a "status"
// text or a plain value standing for the status.
class HealthDetailedResponse {
    CH_RECORD(HealthDetailedResponse, CH_HEALTH_DETAILED_RESPONSE_FIELDS)
};

#define CH_SELF_TEST_RESULT_FIELDS(F)                                                           \
    F(QString, name, "name", required)                                                          \
    F(bool, passed, "passed", required)                                                         \
    F(std::optional<QString>, error, "error", nullable)                                         \
    F(double, durationMs, "duration_ms", required)

// One check of a self-test; any JSON number is a duration in (real) milliseconds. The field
// readers know no reals, so this record and the answer that lists it read their JSON here.
class SelfTestResult {
    CH_VALUE_RECORD(SelfTestResult, CH_SELF_TEST_RESULT_FIELDS)

    SelfTestResult() = default;
    SelfTestResult(QString name, bool passed, std::optional<QString> error, double durationMs)
        : m_name(std::move(name)), m_passed(passed), m_error(std::move(error)), m_durationMs(durationMs)
    {
    }
    static SelfTestResult fromJson(const QJsonObject& o);
    // "error" is written also when null, "duration_ms" as a real.
    OrderedJson toJson() const;
};

#define CH_SELF_TEST_RESPONSE_FIELDS(F)                                                         \
    F(bool, success, "success", required)                                                       \
    F(QList<SelfTestResult>, results, "results", required)                                      \
    F(DateTime, finishedAt, "finished_at", required)                                            \
    F(std::optional<QJsonObject>, datastore, "datastore", nullable)

// One self-test run; the datastore snapshot is read only by the fleet's node detail.
class SelfTestResponse {
    CH_VALUE_RECORD(SelfTestResponse, CH_SELF_TEST_RESPONSE_FIELDS)

    static SelfTestResponse fromJson(const QJsonObject& o);
    static SelfTestResponse fromJson(const ::simdjson::dom::object& o);
    OrderedJson toJson() const;

private:
    template <class In>
    static SelfTestResponse readFrom(const typename In::Object& o);
};

#define CH_CONFIG_RESPONSE_FIELDS(F) F(QJsonObject, config, "config", required)

// The service's configuration with its secrets taken out by the service.
class ConfigResponse {
    CH_RECORD(ConfigResponse, CH_CONFIG_RESPONSE_FIELDS)
};

} // namespace ch::diagnostics
