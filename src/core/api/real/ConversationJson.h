#pragma once

// Shared by the message and direct-message areas: the page and reaction queries and the body
// parts their operations have in common (their bodies keep their keys in the order written, sent
// with answers::body).

#include "core/api/Transport.h"
#include "core/api/real/AnswerReading.h"
#include "models/Message.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace ch::conversation {

// The page size the conversation endpoints always ask for.
inline constexpr int pageSize = 50;

// Writes `key` only for a list that is given and not empty.
inline void putIds(OrderedJson& body, const char* key, const std::optional<QStringList>& ids)
{
    if (ids && !ids->isEmpty())
        body[key] = answers::json(*ids);
}

inline void putText(OrderedJson& body, const char* key, const std::optional<QString>& value)
{
    if (value)
        body[key] = answers::utf8(*value);
}

// An object body that starts with "content".
inline OrderedJson contentBody(const QString& content)
{
    OrderedJson body = OrderedJson::object();
    body["content"] = answers::utf8(content);
    return body;
}

// "limit" first, then "before" when given.
inline QueryParams pageQuery(const std::optional<QString>& before)
{
    QueryParams query{{QStringLiteral("limit"), QString::number(pageSize)}};
    if (before)
        query.append({QStringLiteral("before"), *before});
    return query;
}

// The "emoji_id" query of a custom-emoji reaction; no query at all for a plain emoji.
inline QueryParams reactionQuery(const std::optional<QString>& emojiId)
{
    if (!emojiId)
        return {};
    return {{QStringLiteral("emoji_id"), *emojiId}};
}

// A message read from the whole answer body, which must be an object.
inline Message messageOf(const HttpResponse& response)
{
    return Message::fromJson(answers::object(response, QStringLiteral("Message")));
}

} // namespace ch::conversation
