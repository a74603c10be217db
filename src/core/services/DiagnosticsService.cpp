/*
 * Fetches the diagnostics answers with one GET each and turns them into typed records. The
 * requests are made on client_ before the first wait, and after it only the response is used. A
 * transport failure comes out of the co_await, before a record is read.
 */
#include "core/services/DiagnosticsService.h"

#include "core/api/HttpClient.h"
#include "core/api/real/AnswerReading.h"

#include <nlohmann/json.hpp>

namespace ch {

DiagnosticsService::DiagnosticsService(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

QCoro::Task<diagnostics::SelfTestResponse> DiagnosticsService::runSelfTest()
{
    const HttpResponse response = co_await client_->get(QStringLiteral("/api/v1/diagnostics/self-test"));
    co_return answers::record<diagnostics::SelfTestResponse>(response, QStringLiteral("SelfTestResponse"));
}

QCoro::Task<diagnostics::HealthDetailedResponse> DiagnosticsService::getHealthDetailed()
{
    const HttpResponse response = co_await client_->get(QStringLiteral("/api/v1/diagnostics/health"));
    co_return answers::record<diagnostics::HealthDetailedResponse>(response, QStringLiteral("HealthDetailedResponse"));
}

QCoro::Task<OrderedHealth> DiagnosticsService::getHealthDetailedInOrder()
{
    const HttpResponse response = co_await client_->get(QStringLiteral("/api/v1/diagnostics/health"));
    // The record is read first, so an answer it refuses never reaches the second parse.
    OrderedHealth out{answers::record<diagnostics::HealthDetailedResponse>(response, QStringLiteral("HealthDetailedResponse")),
                      {}};
    // The record has checked the shape; only the key order is taken from the bytes.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(response.rawBody.constBegin(),
                                                                     response.rawBody.constEnd(), nullptr, false);
    // With exceptions switched off, unreadable bytes give a discarded value, which is not an
    // object and skips this block. The contains check must precede the lookup, since a const json
    // may not be indexed with a missing key.
    if (doc.is_object() && doc.contains("components") && doc["components"].is_object()) {
        for (const auto& item : doc["components"].items())
            out.componentOrder.append(QString::fromStdString(item.key()));
    }
    // Makes sure every component of the record has a place in the order. Names the bytes gave as
    // db, cache stay that way; had the block above found none, the record's own order would be
    // used.
    for (const QString& name : out.health.components().keys())
        if (!out.componentOrder.contains(name))
            out.componentOrder.append(name);
    co_return out;
}

QCoro::Task<diagnostics::ConfigResponse> DiagnosticsService::getConfig()
{
    const HttpResponse response = co_await client_->get(QStringLiteral("/api/v1/diagnostics/config"));
    co_return answers::record<diagnostics::ConfigResponse>(response, QStringLiteral("ConfigResponse"));
}

} // namespace ch
