/*
 * Turns a failed HTTP exchange into one of six error kinds and gives each kind its texts and
 * verdicts. fromTransportException picks the kind from the answer's status and JSON body; the text
 * and verdict methods then read the stored variant, so the kind fixed at construction decides
 * them. isRejection asks the session question of a raw exception, before or after that conversion.
 * registerTransportFailureConversion hooks the conversion into the user-facing error texts.
 */
#include "core/api/ApiError.h"

#include "core/utils/Overloaded.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <mutex>

namespace ch {
namespace {

QString optionalText(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }

// Entries come in key order, since QMap sorts its keys: {email: taken, name: too short}. An empty
// map gives {}.
QString mapText(const QMap<QString, QString>& map)
{
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries << it.key() + QStringLiteral(": ") + it.value();
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

// Hours are neither padded nor capped at a day, minutes and seconds take two digits: 3725 s gives
// 1:02:05.000000. The fraction is fixed text because the input holds whole seconds.
QString durationText(std::chrono::seconds duration)
{
    const qint64 total = duration.count();
    return QStringLiteral("%1:%2:%3.000000")
        .arg(total / 3600)
        .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

// A string value, or absent for a missing key or a value of another type.
std::optional<QString> stringAt(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

QString valueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers print in full, so 1200000 stays 1200000 where the default format would
        // give 1.2e+06. Below 1e15 the cast to qint64 is exact; testing isfinite first keeps NaN
        // and infinity away from it.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined: break;
    }
    return {};
}

} // namespace

// The text is built once and kept as bytes, because what() hands out a pointer that must stay
// valid after it returns.
ApiError::ApiError(Kind kind) : kind_(std::move(kind)) { text_ = toString().toUtf8(); }

QString ApiError::message() const
{
    return std::visit(Overloaded{
                          [](const ApiRateLimited& k) {
                              return QStringLiteral("Rate limited. Retry after %1s").arg(k.retryAfter.count());
                          },
                          [](const auto& k) { return k.message; },
                      },
                      kind_);
}

QString ApiError::kindName() const
{
    return std::visit(Overloaded{
                          [](const ApiUnauthorized&) { return QStringLiteral("ApiUnauthorized"); },
                          [](const ApiEmailNotVerified&) { return QStringLiteral("ApiEmailNotVerified"); },
                          [](const ApiValidationError&) { return QStringLiteral("ApiValidationError"); },
                          [](const ApiRateLimited&) { return QStringLiteral("ApiRateLimited"); },
                          [](const ApiHttpError&) { return QStringLiteral("ApiHttpError"); },
                          [](const ApiNetworkError&) { return QStringLiteral("ApiNetworkError"); },
                      },
                      kind_);
}

QString ApiError::toString() const
{
    return std::visit(
        Overloaded{
            [](const ApiUnauthorized& k) { return QStringLiteral("ApiUnauthorized: ") + k.message; },
            [](const ApiEmailNotVerified& k) { return QStringLiteral("ApiEmailNotVerified: ") + k.message; },
            [](const ApiValidationError& k) {
                return QStringLiteral("ApiValidationError: ") + k.message + QStringLiteral(" — fields: ")
                    + mapText(k.fieldErrors);
            },
            [](const ApiRateLimited& k) { return QStringLiteral("ApiRateLimited: ") + durationText(k.retryAfter); },
            [](const ApiHttpError& k) {
                return QStringLiteral("ApiHttpError(%1): %2 (code: %3, field: %4)")
                    .arg(k.statusCode)
                    .arg(k.message, optionalText(k.code), optionalText(k.field));
            },
            [](const ApiNetworkError& k) { return QStringLiteral("ApiNetworkError: ") + k.message; },
        },
        kind_);
}

bool ApiError::rejectsSession() const
{
    // ApiHttpError is checked by status as well, because a 401 whose body is no JSON object
    // becomes that kind instead of ApiUnauthorized. ApiEmailNotVerified does not count, although
    // it came from a 403.
    if (is<ApiUnauthorized>())
        return true;
    if (const auto* http = as<ApiHttpError>())
        return http->statusCode == 400 || http->statusCode == 401 || http->statusCode == 403;
    return false;
}

bool ApiError::isExpectedFailure() const
{
    if (const auto* http = as<ApiHttpError>())
        return http->statusCode >= 400 && http->statusCode <= 499;
    return true;
}

ApiError ApiError::fromTransportException(const TransportFailure& failure)
{
    if (!failure.hasStatus()) {
        const QString message = failure.message.isEmpty() ? QStringLiteral("Connection failed") : failure.message;
        return ApiError(ApiNetworkError{message});
    }
    const HttpResponse& response = *failure.response;
    const int status = response.statusCode;
    const bool objectBody = response.data.isObject();
    const QJsonObject body = objectBody ? response.data.toObject() : QJsonObject();
    const std::optional<QString> code = stringAt(body, QStringLiteral("code"));
    const std::optional<QString> field = stringAt(body, QStringLiteral("field"));
    const QString detail = stringAt(body, QStringLiteral("detail")).value_or(QString()).trimmed();
    // The server's own detail wins, then the transport's message; a detail of only blanks counts
    // as absent after trimming. If both are empty, ApiUnauthorized, ApiValidationError and
    // ApiHttpError put in a default of their own.
    const QString message = !detail.isEmpty() ? detail : !failure.message.isNull() ? failure.message : QString();

    // The specific kinds need a JSON object as body. A 429 with an HTML page, say, skips them and
    // ends as ApiHttpError 429 with neither code nor field.
    if (objectBody) {
        if (status == 401)
            return ApiError(ApiUnauthorized{message.isEmpty() ? QStringLiteral("Unauthorized") : message});
        if (status == 403 && code == QStringLiteral("email_not_verified"))
            return ApiError(ApiEmailNotVerified{message});
        if (status == 422) {
            QMap<QString, QString> fieldErrors;
            const QJsonValue errors = body.value(QStringLiteral("field_errors"));
            if (errors.isObject()) {
                // Kept in a variable so that begin() and end() belong to the same object; each
                // toObject() call returns a new one.
                const QJsonObject map = errors.toObject();
                for (auto it = map.begin(); it != map.end(); ++it)
                    fieldErrors.insert(it.key(), valueText(it.value()));
            }
            return ApiError(
                ApiValidationError{fieldErrors, message.isEmpty() ? QStringLiteral("Validation failed") : message});
        }
        if (status == 429) {
            // In order of preference: a finite number in the body, cut to whole seconds (2.9 gives
            // 2), an integer Retry-After header, then 60. A header holding a date fails the
            // integer parse and leaves 60. Negative values become 0.
            qint64 seconds = 60;
            const QJsonValue retryAfter = body.value(QStringLiteral("retry_after"));
            if (retryAfter.isDouble() && std::isfinite(retryAfter.toDouble())) {
                seconds = qint64(std::trunc(retryAfter.toDouble()));
            } else {
                bool ok = false;
                const qint64 header = response.header("Retry-After").trimmed().toLongLong(&ok);
                if (ok)
                    seconds = header;
            }
            return ApiError(ApiRateLimited{std::chrono::seconds(std::max<qint64>(seconds, 0))});
        }
    }
    return ApiError(ApiHttpError{status, message.isEmpty() ? QStringLiteral("Request failed") : message, code, field});
}

bool isRejection(const std::exception_ptr& error)
{
    // rethrow_exception needs a non-null pointer, so an empty one is answered here as no
    // rejection.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure& failure) {
        // The raw status decides here, so a 403 for an unverified email counts as a rejection in
        // this form, while the converted ApiEmailNotVerified does not.
        const int status = failure.status();
        return status == 400 || status == 401 || status == 403;
    } catch (const ApiError& apiError) {
        return apiError.rejectsSession();
    } catch (...) {
    }
    return false;
}

void registerTransportFailureConversion()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerUserFacingConversion([](const std::exception_ptr& error) -> std::exception_ptr {
            try {
                std::rethrow_exception(error);
            } catch (const TransportFailure& failure) {
                return std::make_exception_ptr(ApiError::fromTransportException(failure));
            } catch (...) {
            }
            // Null stands for an error that is no transport failure and was left unconverted.
            return nullptr;
        });
    });
}

} // namespace ch
