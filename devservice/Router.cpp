/*
 * Builds replies, gives handlers their view of a request and finds the route for a path.
 * Router::find tests the routes that fit the listener's kind, lets PathPattern compare segments
 * and capture values, and keeps the most specific match. RequestContext then reads the captured
 * values, among other things to work out which community server a request means. The error helpers
 * all build their body through errorBody, so clients see one shape.
 */
#include "devservice/Router.h"

#include "devservice/DevService.h"
#include "devservice/world/ServerData.h"

#include <QJsonDocument>
#include <QUrl>

namespace ch::devservice {

// ---- Reply ----

Reply Reply::json(const QJsonObject& object, int status)
{
    return bytes(QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json", status);
}

Reply Reply::json(const QJsonArray& array, int status)
{
    return bytes(QJsonDocument(array).toJson(QJsonDocument::Compact), "application/json", status);
}

Reply Reply::bytes(const QByteArray& body, const QByteArray& contentType, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

Reply Reply::empty(int status)
{
    Reply reply;
    reply.status = status;
    return reply;
}

namespace {

QJsonObject errorBody(const QString& detail, const QString& code, const QString& field)
{
    QJsonObject body{{QStringLiteral("detail"), detail}, {QStringLiteral("code"), code}};
    // The key is left out, not sent empty, when no single field is at fault.
    if (!field.isEmpty())
        body.insert(QStringLiteral("field"), field);
    return body;
}

}  // namespace

Reply Reply::error(int status, const QString& detail, const QString& code, const QString& field)
{
    return json(errorBody(detail, code, field), status);
}

Reply Reply::unauthorized(const QString& detail, const QString& code)
{
    // withHeader returns a reference to the temporary reply; returning by value copies it before
    // the temporary ends.
    return error(401, detail, code).withHeader("WWW-Authenticate", "Bearer");
}

Reply Reply::forbidden(const QString& detail, const QString& code)
{
    return error(403, detail, code);
}

Reply Reply::notFound(const QString& detail, const QString& code)
{
    return error(404, detail, code);
}

Reply Reply::validation(const QMap<QString, QString>& fieldErrors, const QString& detail)
{
    QJsonObject errors;
    for (auto it = fieldErrors.cbegin(); it != fieldErrors.cend(); ++it)
        errors.insert(it.key(), it.value());
    // One entry such as name also fills "field" with "name"; with none or several, "field" is left
    // out and "field_errors" alone tells them apart.
    QJsonObject body = errorBody(detail, QStringLiteral("validation_error"),
                                 fieldErrors.size() == 1 ? fieldErrors.firstKey() : QString());
    body.insert(QStringLiteral("field_errors"), errors);
    return json(body, 422);
}

Reply Reply::rateLimited(int retryAfterSeconds, const QString& detail)
{
    QJsonObject body = errorBody(detail, QStringLiteral("rate_limited"), {});
    body.insert(QStringLiteral("retry_after"), retryAfterSeconds);
    return json(body, 429).withHeader("retry-after", QByteArray::number(retryAfterSeconds));
}

Reply& Reply::withHeader(const QByteArray& name, const QByteArray& value)
{
    // Appends without replacing: if a name is added twice, both entries stay and header() returns
    // the first.
    headers.append({name, value});
    return *this;
}

QByteArray Reply::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// ---- RequestContext ----

World& RequestContext::world() const
{
    return service.world();
}

GatewayHub& RequestContext::gateway() const
{
    return service.gateway();
}

Control& RequestContext::control() const
{
    return service.control();
}

User* RequestContext::user() const
{
    return userId.isEmpty() ? nullptr : service.world().userById(userId);
}

CommunityServer* RequestContext::server() const
{
    if (listener.kind != Backend::Community)
        return nullptr;
    World& world = service.world();
    // A listener may serve several servers: the one a path segment names (its own id, or the id
    // of one of its channels, categories or roles) among them; else the listener's own.
    const auto hosted = [&](const QString& serverId) -> CommunityServer* {
        // A server that exists but belongs to another listener is rejected, so naming it in the
        // path does not reach it from here.
        CommunityServer* s = world.server(serverId);
        return s && world.listenerIdOf(serverId) == listener.id ? s : nullptr;
    };
    ServerData& data = world.part<ServerData>();
    for (const QString& value : params) {
        // Each value is tried as a server, channel, category and role id in turn. A hit on another
        // listener's server does not end the search.
        if (CommunityServer* s = hosted(value))
            return s;
        if (const Channel* channel = world.channel(value))
            if (CommunityServer* s = hosted(channel->serverId))
                return s;
        if (const Category* category = data.category(value))
            if (CommunityServer* s = hosted(category->serverId))
                return s;
        if (const ServerRole* role = data.role(value))
            if (CommunityServer* s = hosted(role->serverId))
                return s;
    }
    return world.server(listener.id);
}

QString RequestContext::queryValue(const QString& name) const
{
    // Turns "a%20b" into "a b" but leaves "+" as it is; of a repeated name the first value is
    // taken.
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

QByteArray RequestContext::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QJsonValue RequestContext::json() const
{
    // Undefined keeps "no usable JSON" apart from a real value, and jsonObject() turns it into an
    // empty object.
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QJsonValue::Undefined);
}

// ---- PathPattern ----

namespace {

// "/a/b" -> ["a", "b"]; the leading slash is required and dropped, empty segments are kept so that
// "/a/b/" does not match "/a/b".
QStringList segmentsOf(const QString& path)
{
    // An empty list marks a path without its slash, which matches() refuses. The bare "/" is
    // different: it gives one empty segment.
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    return path.mid(1).split(QLatin1Char('/'));
}

}  // namespace

PathPattern::PathPattern(const QString& pattern) : m_text(pattern)
{
    const QStringList parts = segmentsOf(pattern);
    Q_ASSERT_X(!parts.isEmpty(), "PathPattern", "a pattern starts with '/'");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String("*")) {
            // Last, it takes the rest; elsewhere (as fault paths use it) one segment, whatever it is.
            m_segments.push_back({i == parts.size() - 1 ? Kind::Rest : Kind::Any, QStringLiteral("*")});
        } else if (part.startsWith(QLatin1Char(':'))) {
            m_segments.push_back({Kind::Param, part.mid(1)});
        } else {
            m_segments.push_back({Kind::Literal, part});
        }
    }
}

bool PathPattern::matches(const QString& encodedPath, QHash<QString, QString>* params) const
{
    // A default-constructed pattern has no segments and matches nothing.
    if (m_segments.empty())
        return false;
    const QStringList parts = segmentsOf(encodedPath);
    if (parts.isEmpty())
        return false;
    // Collected locally so that the caller's map changes only on a full match.
    QHash<QString, QString> captured;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const Segment& segment = m_segments[i];
        if (segment.kind == Kind::Rest) {
            captured.insert(segment.text, QStringList(parts.begin() + qsizetype(i), parts.end()).join(QLatin1Char('/')));
            if (params)
                *params = std::move(captured);
            return true;
        }
        if (qsizetype(i) >= parts.size())
            return false;
        const QString& part = parts[qsizetype(i)];
        if (segment.kind == Kind::Literal) {
            // Compared encoded and case-sensitively, so "%61" does not match a literal "a".
            if (part != segment.text)
                return false;
        } else if (segment.kind == Kind::Any) {
            if (part.isEmpty())
                return false;
        } else {
            if (part.isEmpty())
                return false;
            // Decoded only after the split, so "a%2Fb" counts as one segment and reaches the
            // handler as "a/b".
            captured.insert(segment.text, QUrl::fromPercentEncoding(part.toUtf8()));
        }
    }
    // Refuses a longer path, such as "/a/b/c" for the pattern "/a/b".
    if (qsizetype(m_segments.size()) != parts.size())
        return false;
    if (params)
        *params = std::move(captured);
    return true;
}

bool PathPattern::moreSpecificThan(const PathPattern& other) const
{
    const size_t common = std::min(m_segments.size(), other.m_segments.size());
    for (size_t i = 0; i < common; ++i) {
        const Kind mine = m_segments[i].kind;
        const Kind theirs = other.m_segments[i].kind;
        // The first differing kind decides, by the order in which Kind declares its values, so
        // reordering that enum changes routing. "/users/me" wins over "/users/:id" because Literal
        // comes before Param.
        if (mine != theirs)
            return mine < theirs;
    }
    return m_segments.size() > other.m_segments.size();
}

// ---- Router ----

namespace {

bool overlaps(Backend a, Backend b)
{
    // A Community listener thus gets Community and Any routes, but no Global ones.
    return a == Backend::Any || b == Backend::Any || a == b;
}

}  // namespace

void Router::add(Backend backend, const QByteArray& method, const QString& pattern, Access access, Handler handler)
{
    for (const Route& route : m_routes) {
        // Patterns are compared as text, so "/a/:x" and "/a/:y" pass as different although they
        // match the same paths.
        if (route.method == method && route.pattern.text() == pattern && overlaps(route.backend, backend))
            qFatal("devservice: route %s %s registered twice", method.constData(), qPrintable(pattern));
    }
    // Growing the vector can move its routes, so a Match from find() holds a usable route pointer
    // only until the next add().
    m_routes.push_back(Route{backend, method, PathPattern(pattern), access, std::move(handler)});
}

Router::Match Router::find(Backend listenerKind, const QByteArray& method, const QString& encodedPath) const
{
    Match best;
    for (const Route& route : m_routes) {
        if (!overlaps(route.backend, listenerKind))
            continue;
        QHash<QString, QString> params;
        if (!route.pattern.matches(encodedPath, &params))
            continue;
        if (route.method != method) {
            // Remembers that the path exists, which lets a caller answer 405 instead of 404 when
            // no route has the method.
            best.pathKnown = true;
            continue;
        }
        // On a tie the route registered first stays. The parameters are taken along with the
        // route, so they always belong to the winner.
        if (!best.route || route.pattern.moreSpecificThan(best.route->pattern)) {
            best.route = &route;
            best.params = std::move(params);
        }
    }
    if (best.route)
        best.pathKnown = true;
    return best;
}

}  // namespace ch::devservice
