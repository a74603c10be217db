/*
 * Reads a self-test answer into SelfTestResponse and writes it back as JSON. Both fromJson
 * overloads end in readFrom, which lets a wire record take the plain fields and leaves the results
 * as a raw array. SelfTestResult::fromJson then reads each element, and its errors are rethrown
 * with the element's place in the list. Nothing partly read is returned: the first fault leaves by
 * exception.
 */
#include "models/Diagnostics.h"

namespace ch::diagnostics {

namespace {
namespace wire {

// The self-test answer as it comes: its results are read one by one below.
#define CH_SELF_TEST_RESPONSE_WIRE(F)                                                           \
    F(bool, success, "success", required)                                                       \
    F(QJsonArray, results, "results", required)                                                 \
    F(DateTime, finishedAt, "finished_at", required)                                            \
    F(std::optional<QJsonObject>, datastore, "datastore", nullable)

class SelfTestResponse {
    CH_RECORD(SelfTestResponse, CH_SELF_TEST_RESPONSE_WIRE)
};

} // namespace wire

constexpr const char* resultName = "SelfTestResult";

// Treats null like an absent key. The type is still unchecked on return, so callers test it before
// converting: QJsonValue's toString and toBool yield a default on a mismatch instead of failing.
QJsonValue required(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        detail::failField(resultName, key, "required key is missing");
    return v;
}

} // namespace

SelfTestResult SelfTestResult::fromJson(const QJsonObject& o)
{
    SelfTestResult r;
    const QJsonValue name = required(o, "name");
    if (!name.isString())
        detail::failField(resultName, "name", "expected a string");
    r.m_name = name.toString();
    const QJsonValue passed = required(o, "passed");
    if (!passed.isBool())
        detail::failField(resultName, "passed", "expected true or false");
    r.m_passed = passed.toBool();
    // Absent and null both leave m_error without a value, while an empty text is kept as a present
    // error.
    const QJsonValue error = o.value(QLatin1String("error"));
    if (!error.isUndefined() && !error.isNull()) {
        if (!error.isString())
            detail::failField(resultName, "error", "expected a string");
        r.m_error = error.toString();
    }
    const QJsonValue duration = required(o, "duration_ms");
    if (!duration.isDouble())
        detail::failField(resultName, "duration_ms", "expected a number");
    r.m_durationMs = duration.toDouble();
    return r;
}

OrderedJson SelfTestResult::toJson() const
{
    OrderedJson o = OrderedJson::object();
    o["name"] = detail::utf8(m_name);
    o["passed"] = m_passed;
    o["error"] = m_error ? OrderedJson(detail::utf8(*m_error)) : OrderedJson(nullptr);
    o["duration_ms"] = m_durationMs;
    return o;
}

// Kept as a template so that the Qt and simdjson inputs share one set of rules; the two overloads
// below instantiate it.
template <class In>
SelfTestResponse SelfTestResponse::readFrom(const typename In::Object& o)
{
    const auto w = detail::readRecord<wire::SelfTestResponse, In>(o);
    SelfTestResponse r;
    r.m_success = w.success();
    r.m_finishedAt = w.finishedAt();
    r.m_datastore = w.datastore();
    const QJsonArray& results = w.results();
    r.m_results.reserve(results.size());
    for (qsizetype i = 0; i < results.size(); ++i) {
        const QString key = QStringLiteral("results[%1]").arg(i);
        if (!results.at(i).isObject())
            throw DataError(QLatin1String(chTypeName), key, QStringLiteral("expected an object"));
        // An element's error knows only its own field, so the place is added here: a fault in the
        // third element is nested under "results[2]".
        try {
            r.m_results.append(SelfTestResult::fromJson(results.at(i).toObject()));
        } catch (const DataError& e) {
            throw e.nestedIn(QLatin1String(chTypeName), key);
        }
    }
    return r;
}

SelfTestResponse SelfTestResponse::fromJson(const QJsonObject& o)
{
    return readFrom<QtIn>(o);
}

SelfTestResponse SelfTestResponse::fromJson(const ::simdjson::dom::object& o)
{
    return readFrom<SimdIn>(o);
}

OrderedJson SelfTestResponse::toJson() const
{
    OrderedJson results = OrderedJson::array();
    for (const SelfTestResult& r : m_results)
        results.push_back(r.toJson());
    OrderedJson o = OrderedJson::object();
    o["success"] = m_success;
    o["results"] = std::move(results);
    o["finished_at"] = detail::utf8(m_finishedAt.toIsoString());
    // The key is written as null when there is no snapshot, so it is present in every answer
    // written.
    o["datastore"] = m_datastore ? detail::jsonFromQt(QJsonValue(*m_datastore)) : OrderedJson(nullptr);
    return o;
}

} // namespace ch::diagnostics
