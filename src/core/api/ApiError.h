#pragma once

#include "core/api/Transport.h"
#include "core/diagnostics/ClientError.h"
#include "core/utils/UserFacingError.h"

#include <QMap>
#include <QString>

#include <chrono>
#include <optional>
#include <variant>

namespace ch {

struct ApiUnauthorized {
    QString message;
};
struct ApiEmailNotVerified {
    QString message;  // may be empty
};
struct ApiValidationError {
    QMap<QString, QString> fieldErrors;
    QString message;
};
struct ApiRateLimited {
    std::chrono::seconds retryAfter{60};
};
struct ApiHttpError {
    int statusCode = 0;
    QString message;
    std::optional<QString> code;
    std::optional<QString> field;
};
struct ApiNetworkError {
    QString message;
};

// The one error type of the REST areas: a kind from the family above. Callers switch on kind()
// (std::visit) or test with is<K>() / as<K>().
class ApiError : public UserFacingError, public ReportableError {
public:
    using Kind = std::variant<ApiUnauthorized, ApiEmailNotVerified, ApiValidationError, ApiRateLimited,
                              ApiHttpError, ApiNetworkError>;

    explicit ApiError(Kind kind);

    const Kind& kind() const { return kind_; }
    template <class K>
    bool is() const
    {
        return std::holds_alternative<K>(kind_);
    }
    template <class K>
    const K* as() const
    {
        return std::get_if<K>(&kind_);
    }

    QString message() const;
    // "ApiHttpError(500): … (code: x, field: null)" and the like.
    QString toString() const;
    // The kind's name ("ApiHttpError", …).
    QString kindName() const;
    // Status 400, 401 or 403 or ApiUnauthorized: the server refused the session's tokens.
    bool rejectsSession() const;

    QString userMessage() const override { return message(); }
    const char* what() const noexcept override { return text_.constData(); }
    QString reportedType() const override { return kindName(); }
    // Expected in normal operation, so not reported: every kind except ApiHttpError outside 400-499.
    bool isExpectedFailure() const override;

    // The one conversion of a transport failure into a kind. Never throws: a value of the wrong
    // JSON type in the answer counts as absent.
    static ApiError fromTransportException(const TransportFailure& failure);

private:
    Kind kind_;
    QByteArray text_;
};

// A rejection of the session (a transport failure answered 400, 401 or 403, ApiUnauthorized, or
// ApiHttpError 400, 401 or 403); everything else is transient.
bool isRejection(const std::exception_ptr& error);

// Makes errorTextFor show the ApiError kind of a transport failure. Idempotent.
void registerTransportFailureConversion();

} // namespace ch
