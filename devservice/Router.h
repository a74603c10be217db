#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <vector>

namespace ch::devservice {

class Control;
class DevService;
class GatewayHub;
class World;
struct CommunityServer;
struct User;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// Which kind of backend a listener plays, and which kinds a route is served on.
enum class Backend { Global, Community, Any };

// Whether a route needs a signed-in user (a valid bearer access token).
enum class Access { Public, SignedIn };

// One loopback listener: the global service or one community server.
struct ListenerInfo {
    Backend kind = Backend::Global;
    QString id;  // "global", or the community server's id
    QString baseUrl;  // "http://127.0.0.1:<port>"

    static QString globalId() { return QStringLiteral("global"); }
};

// An answer: status, body and headers. The error helpers all write one JSON body,
// {"detail": text, "code": text, "field": text (only when one field is at fault)}, with
// "field_errors" added at 422 and "retry_after" at 429.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType;
    HeaderList headers;

    static Reply json(const QJsonObject& object, int status = 200);
    static Reply json(const QJsonArray& array, int status = 200);
    static Reply bytes(const QByteArray& body, const QByteArray& contentType, int status = 200);
    static Reply empty(int status = 204);

    static Reply error(int status, const QString& detail, const QString& code, const QString& field = {});
    static Reply unauthorized(const QString& detail = QStringLiteral("Not authenticated"),
                              const QString& code = QStringLiteral("not_authenticated"));
    static Reply forbidden(const QString& detail = QStringLiteral("You are not allowed to do this"),
                           const QString& code = QStringLiteral("forbidden"));
    static Reply notFound(const QString& detail = QStringLiteral("Not found"),
                          const QString& code = QStringLiteral("not_found"));
    // 422; `fieldErrors` maps a field name to its error text.
    static Reply validation(const QMap<QString, QString>& fieldErrors,
                            const QString& detail = QStringLiteral("Validation failed"));
    // 429 with the "retry-after" header and "retry_after" in the body, in whole seconds.
    static Reply rateLimited(int retryAfterSeconds, const QString& detail = QStringLiteral("Too many requests"));

    Reply& withHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;
};

// What a handler sees of one request.
struct RequestContext {
    DevService& service;
    const ListenerInfo& listener;
    QByteArray method;
    QString path;  // still percent-encoded, as it arrived
    QUrlQuery query;
    HeaderList headers;
    QByteArray body;
    QHash<QString, QString> params;  // ":name" segments of the route, percent-decoded
    QString userId;  // the signed-in user; empty when the bearer is missing or not valid

    World& world() const;
    GatewayHub& gateway() const;
    Control& control() const;
    // The user behind a valid bearer, or null.
    User* user() const;
    // The community server this listener plays; null on the global listener.
    CommunityServer* server() const;

    QString param(const QString& name) const { return params.value(name); }
    // A query value, fully decoded; empty when absent.
    QString queryValue(const QString& name) const;
    bool hasQueryValue(const QString& name) const { return query.hasQueryItem(name); }
    // A request header (case-insensitive name); empty when absent.
    QByteArray header(const QByteArray& name) const;
    // The body read as JSON; undefined when it is empty or not JSON.
    QJsonValue json() const;
    // The body as a JSON object; an empty object when it is not one.
    QJsonObject jsonObject() const { return json().toObject(); }
};

using Handler = std::function<Reply(RequestContext&)>;

// A path pattern of segments: literal ones (compared still encoded), ":name" capturing one segment,
// "*" matching any one segment, and a final "*" capturing the rest (zero or more segments; kept
// encoded under the name "*").
class PathPattern {
public:
    PathPattern() = default;
    explicit PathPattern(const QString& pattern);

    bool matches(const QString& encodedPath, QHash<QString, QString>* params = nullptr) const;
    const QString& text() const { return m_text; }
    // Orders patterns by how specific they are: literal segments before ":name" before "*".
    bool moreSpecificThan(const PathPattern& other) const;

private:
    enum class Kind { Literal, Param, Any, Rest };
    struct Segment {
        Kind kind;
        QString text;
    };
    QString m_text;
    std::vector<Segment> m_segments;
};

// The route table shared by every listener. Each feature registers its routes from its own file.
class Router {
public:
    struct Route {
        Backend backend;
        QByteArray method;
        PathPattern pattern;
        Access access;
        Handler handler;
    };

    struct Match {
        const Route* route = nullptr;  // null when nothing matched
        bool pathKnown = false;  // some route has this path, for another method (405)
        QHash<QString, QString> params;
    };

    // `method` is an upper-case HTTP method; `pattern` as PathPattern. Registering the same
    // method and pattern twice for overlapping backends is a programming error.
    void add(Backend backend, const QByteArray& method, const QString& pattern, Access access, Handler handler);

    Match find(Backend listenerKind, const QByteArray& method, const QString& encodedPath) const;
    const std::vector<Route>& routes() const { return m_routes; }

private:
    std::vector<Route> m_routes;
};

}  // namespace ch::devservice
