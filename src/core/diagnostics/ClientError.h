#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace ch {

// An error type that tells the reporter its own name and whether normal operation expects it
// (the REST error kinds derive from it).
class ReportableError {
public:
    virtual ~ReportableError() = default;
    virtual QString reportedType() const = 0;
    virtual bool isExpectedFailure() const = 0;
};

// One stored error report. Texts are already scrubbed when a report is made.
struct ClientError {
    QString ts;      // UTC, ISO 8601 with milliseconds and "Z"
    QString level = QStringLiteral("error");
    QString errorType = QStringLiteral("Unknown");
    QString message;
    std::optional<QString> stackTrace;
    std::optional<QJsonObject> context;
    std::optional<QString> buildNumber;
    std::optional<QString> gitSha;
    std::optional<QString> platform;
    std::optional<QString> osVersion;
    std::optional<QString> appEnv;

    bool operator==(const ClientError&) const = default;

    // Keys in the order ts, level, errorType, message, stackTrace, context, buildNumber, gitSha,
    // platform, osVersion, appEnv; absent fields are left out. (A QJsonObject sorts its keys:
    // use toJsonString where the order matters.)
    QJsonObject toJson() const;
    QByteArray toJsonString() const;
    // Null when "ts" is missing or a key holds a value of the wrong JSON type.
    static std::optional<ClientError> fromJson(const QJsonObject& object);
    static std::optional<ClientError> fromJsonString(const QByteArray& text);

    // errorType, NUL, message, NUL, the first line of stackTrace trimmed.
    QString fingerprint() const;
};

} // namespace ch
