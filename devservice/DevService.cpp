/*
 * Runs the fake backend on loopback: one global listener plus one for each community server that
 * needs its own, all sharing one world, router and gateway hub. A request enters at handle, which
 * copies it, journals it, looks for an injected fault and then has answer find the route and write
 * send the reply. Control requests on the global listener skip the journal and the faults. The
 * global listener has to be open before community servers can start, and stop closes everything
 * while the world keeps its data for the next start.
 */
#include "devservice/DevService.h"

#include "devservice/Listener.h"
#include "devservice/routes/Routes.h"

#include <QHttpServerRequest>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <exception>

namespace ch::devservice {

Q_LOGGING_CATEGORY(lcService, "devservice", QtInfoMsg)

namespace {

// These upper-case names are what the journal shows and what faults and routes are matched
// against.
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return "UNKNOWN";
    }
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // Keeps the status line complete for a code that is not listed, such as one chosen by an
    // injected reply.
    default: return "Status";
    }
}

bool isAuthorization(const QByteArray& name)
{
    return name.compare("authorization", Qt::CaseInsensitive) == 0;
}

// The token of an "Authorization: Bearer <token>" header; empty when there is none.
QString bearerToken(const HeaderList& headers)
{
    for (const auto& [name, value] : headers) {
        if (!isAuthorization(name))
            continue;
        const QByteArray trimmed = value.trimmed();
        // "bearer " is 7 characters long, so more than 7 means that at least one character of
        // token follows. A header with another scheme is passed over and the search goes on.
        if (trimmed.size() > 7 && trimmed.left(7).compare("bearer ", Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(trimmed.mid(7).trimmed());
    }
    return {};
}

bool isControlPath(const QString& path)
{
    // The slash in the prefix matters: "/_control/x" is a control path, "/_controls" is not.
    return path == QLatin1String("/_control") || path.startsWith(QLatin1String("/_control/"));
}

}  // namespace

// An owned copy of a request, so that a delayed fault can still answer it after handle has
// returned.
struct DevService::Pending {
    ListenerInfo listener;
    QByteArray method;
    QString path;
    QString query;
    HeaderList headers;
    QByteArray body;
    bool closeAfter = false;
};

DevService::DevService(QObject* parent) : QObject(parent), m_control(m_world, m_gateway)
{
    registerRoutes(m_router);
}

DevService::~DevService()
{
    // The listeners were given a reference to this service, so they are closed while its members
    // still exist.
    stop();
}

std::unique_ptr<Listener> DevService::open(ListenerInfo info, quint16 port)
{
    auto listener = std::make_unique<Listener>(*this, std::move(info));
    // Port 0 asks for any free port; a result of 0 means that listening failed.
    if (listener->listenOnLoopback(port) == 0) {
        m_error = QStringLiteral("cannot listen on 127.0.0.1:%1 for %2").arg(port).arg(listener->info().id);
        return nullptr;
    }
    return listener;
}

bool DevService::start(quint16 globalPort)
{
    // A second start changes nothing, even when it names another port.
    if (isRunning())
        return true;
    m_error.clear();
    // Opened before the community servers, because startCommunityServer returns nothing while the
    // service is not running.
    m_global = open(ListenerInfo{Backend::Global, ListenerInfo::globalId(), {}}, globalPort);
    if (!m_global)
        return false;
    for (const CommunityServer& server : m_world.servers()) {
        // All or nothing: one community server that cannot start takes the others down again. stop
        // leaves m_error alone, so the message from open is still there to read.
        if (startCommunityServer(server.serverId).isEmpty()) {
            stop();
            return false;
        }
    }
    return true;
}

void DevService::stop()
{
    m_gateway.drop(GatewayTarget::all());
    m_community.clear();
    m_global.reset();
    // The addresses stay in the world: the next start listens on them again (see
    // startCommunityServer), as a real community server keeps its address across restarts.
}

QString DevService::globalUrl() const
{
    return m_global ? m_global->info().baseUrl : QString();
}

QString DevService::startCommunityServer(const QString& serverId)
{
    CommunityServer* server = m_world.server(serverId);
    if (!server || !isRunning())
        return {};
    // The address returned is not empty, so start does not take an unreachable server for a
    // failure.
    if (server->unreachable) {
        // Listed with an address that no client can connect to.
        server->csUrl = QStringLiteral("http://127.0.0.1:0");
        return server->csUrl;
    }
    // A hosted server shares its host's listener and gets no entry of its own in m_community. The
    // recursion starts the host if needed, so the order of the servers in the world does not
    // matter.
    if (!server->hostServerId.isEmpty()) {
        server->csUrl = startCommunityServer(server->hostServerId);
        return server->csUrl;
    }
    // Starting a server twice gives the address it already has.
    if (const auto it = m_community.find(serverId); it != m_community.end())
        return it->second->info().baseUrl;
    // The port of the last run first (kept with the world), any free one when it is taken: then
    // the global service lists the new address, and clients take it from there.
    const int kept = QUrl(server->csUrl).port(0);
    // A URL without a port, or with port 0, leaves `kept` at 0 and goes straight to the second
    // attempt.
    std::unique_ptr<Listener> listener;
    if (kept > 0)
        listener = open(ListenerInfo{Backend::Community, serverId, {}}, quint16(kept));
    if (!listener)
        listener = open(ListenerInfo{Backend::Community, serverId, {}}, 0);
    if (!listener)
        return {};
    // The attempt on the old port may have left a message although the second one succeeded.
    m_error.clear();
    server->csUrl = listener->info().baseUrl;
    m_community.emplace(serverId, std::move(listener));
    return server->csUrl;
}

QString DevService::csUrl(const QString& serverId) const
{
    // Goes through listenerIdOf because a hosted server is not itself a key of m_community.
    const auto it = m_community.find(m_world.listenerIdOf(serverId));
    return it == m_community.end() ? QString() : it->second->info().baseUrl;
}

QStringList DevService::csUrls() const
{
    // Two servers on one host yield the same URL, which is listed once; servers without a listener
    // are left out.
    QStringList urls;
    for (const CommunityServer& server : m_world.servers())
        if (const QString url = csUrl(server.serverId); !url.isEmpty() && !urls.contains(url))
            urls.append(url);
    return urls;
}

QString DevService::gatewayUrl(const QString& baseUrl)
{
    QString url = baseUrl;
    // Only the first four characters are replaced, so "http" becomes "ws" and "https" becomes
    // "wss".
    if (url.startsWith(QLatin1String("http")))
        url.replace(0, 4, QStringLiteral("ws"));
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url + QLatin1String(GatewayHub::path);
}

void DevService::handle(const ListenerInfo& listener, const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Copy what is needed now: the request object is reused for the next request on the connection.
    Pending pending;
    pending.listener = listener;
    pending.method = methodName(request.method());
    pending.path = request.url().path(QUrl::FullyEncoded);
    pending.query = request.url().query(QUrl::FullyEncoded);
    pending.headers = request.headers();
    pending.body = request.body();
    pending.closeAfter = request.value("connection").compare("close", Qt::CaseInsensitive) == 0;

    // Qt HttpServer 6.4 also shows us a WebSocket upgrade before it hands the socket to the gateway
    // hub: journal it, but write nothing, or the handshake would be spoiled.
    const bool upgrade = request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;

    // Kept apart so that a fault matching every path cannot block the request that clears it, and
    // reading the journal does not add to it. On a community listener the same path is an ordinary
    // request.
    if (!upgrade && listener.kind == Backend::Global && isControlPath(pending.path)) {
        write(socket, answer(pending), pending.closeAfter);
        return;
    }

    JournalEntry entry;
    entry.receivedAt = QDateTime::currentDateTimeUtc();
    entry.listener = listener.id;
    entry.method = pending.method;
    entry.path = pending.path;
    entry.query = pending.query;
    for (const auto& header : std::as_const(pending.headers))
        if (!isAuthorization(header.first))
            entry.headers.append(header);
    const QString token = bearerToken(pending.headers);
    // True for any bearer token, even an expired or unknown one; userId is filled only when the
    // token is valid.
    entry.bearer = !token.isEmpty();
    if (const TokenCheck check = m_world.checkAccessToken(token); check.status == TokenStatus::Valid)
        entry.userId = check.userId;
    entry.body = pending.body;

    // Returns before takeFault, so a gateway connection never uses up a fault's count.
    if (upgrade) {
        m_control.record(std::move(entry));
        return;
    }
    // Taken before recording, since the entry is moved into the journal with its final `faulted`
    // value. A delayed request is therefore in the journal before its answer is sent.
    const std::optional<Fault> fault = m_control.takeFault(listener.id, pending.method, pending.path);
    entry.faulted = fault.has_value();
    m_control.record(std::move(entry));

    if (!fault) {
        write(socket, answer(pending), pending.closeAfter);
        return;
    }
    // A streamed answer starts at once: delayMs, drop and reply are not looked at.
    if (fault->streamChunkBytes > 0) {
        stream(socket, *fault);
        return;
    }
    // The socket is the timer's context: a connection that goes away in the meantime gets nothing.
    QTimer::singleShot(fault->delayMs, socket, [this, pending, fault = *fault, socket] {
        // Runs from the event loop even with a delay of 0, which is why the lambda holds copies of
        // the request and the fault.
        if (fault.drop) {
            // The reply is thrown away, but whatever the handler changed in the world stays.
            if (fault.dropAfterHandling)
                answer(pending);
            // abort discards unsent data and closes at once, so the client sees a broken
            // connection and not an HTTP answer.
            socket->abort();
        }
        else if (fault.reply)
            write(socket, *fault.reply, pending.closeAfter);
        else
            write(socket, answer(pending), pending.closeAfter);
    });
}

void DevService::stream(QTcpSocket* socket, const Fault& fault)
{
    // Chunked, and the closing chunk of size 0 is never sent, so the client cannot take the body
    // for complete.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Spaces are legal before a JSON value, so a parser reading along finds no error and keeps
    // waiting.
    const QByteArray data(fault.streamChunkBytes, ' ');
    // Each chunk is its size in hex, the data and a line end: 1024 bytes go out behind "400".
    const QByteArray chunk = QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    // Owned by the socket, so the stream ends when the socket is destroyed.
    auto* timer = new QTimer(socket);
    // One chunk is added while fewer than four are waiting, so the unsent data stays below five
    // chunks.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, chunk] {
        // Never more than a little ahead of the client: the service's memory stays small.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * chunk.size())
            socket->write(chunk);
    });
    timer->start(fault.streamIntervalMs);
}

Reply DevService::answer(const Pending& pending)
{
    const Router::Match match = m_router.find(pending.listener.kind, pending.method, pending.path);
    // A path that exists under another method gives 405, an unknown one 404.
    if (!match.route) {
        if (match.pathKnown)
            return Reply::error(405, QStringLiteral("Method not allowed"), QStringLiteral("method_not_allowed"));
        return Reply::notFound();
    }

    RequestContext context{*this,          pending.listener, pending.method, pending.path,
                           QUrlQuery(pending.query), pending.headers, pending.body, match.params,
                           {}};
    // Checked when answering, not on arrival: a token may run out while a request is held.
    const QString token = bearerToken(pending.headers);
    const TokenCheck check = m_world.checkAccessToken(token);
    // A valid token whose user is not in the world counts as not signed in and ends in
    // "invalid_token" below.
    if (check.status == TokenStatus::Valid && m_world.userById(check.userId))
        context.userId = check.userId;
    // Other routes run even with a bad token; their handler then sees an empty userId.
    if (match.route->access == Access::SignedIn && context.userId.isEmpty()) {
        if (token.isEmpty())
            return Reply::unauthorized();
        // Expiry has its own code, so a client can tell a token worth refreshing from one that was
        // never good.
        if (check.status == TokenStatus::Expired)
            return Reply::unauthorized(QStringLiteral("Token expired"), QStringLiteral("token_expired"));
        return Reply::unauthorized(QStringLiteral("Invalid token"), QStringLiteral("invalid_token"));
    }

    // Qt does not support exceptions passing through its event loop, so a failing handler becomes
    // a 500 for this one request.
    try {
        return match.route->handler(context);
    } catch (const std::exception& error) {
        qCWarning(lcService) << "handler of" << pending.method << match.route->pattern.text() << "failed:" << error.what();
        return Reply::error(500, QStringLiteral("Internal server error"), QStringLiteral("internal_error"));
    }
}

void DevService::write(QTcpSocket* socket, const Reply& reply, bool closeAfter)
{
    // The client may have gone while the answer was being prepared.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    // HTTP allows no body with these statuses, so neither the body nor the type and length
    // computed here are sent.
    const bool bodyless = (reply.status >= 100 && reply.status < 200) || reply.status == 204 || reply.status == 304;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    bool hasType = false;
    bool hasLength = false;
    // Headers set by the handler win over the defaults below. It may announce a length of 1000,
    // send 400 bytes and close, and the client sees a download cut short.
    for (const auto& [name, value] : reply.headers) {
        hasType = hasType || name.compare("content-type", Qt::CaseInsensitive) == 0;
        hasLength = hasLength || name.compare("content-length", Qt::CaseInsensitive) == 0;
        head += name + ": " + value + "\r\n";
    }
    if (!bodyless) {
        if (!hasType && !reply.contentType.isEmpty())
            head += "Content-Type: " + reply.contentType + "\r\n";
        if (!hasLength)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    }
    // A handler may end the connection after its answer (a cut-off download).
    closeAfter = closeAfter || reply.header("connection").compare("close", Qt::CaseInsensitive) == 0;
    // Added only when the reply has no Connection header of its own, so that the header is not
    // sent twice.
    if (closeAfter && reply.header("connection").isEmpty())
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    if (!bodyless)
        socket->write(reply.body);
    // Unlike abort, this lets the data already written go out before the connection closes.
    if (closeAfter)
        socket->disconnectFromHost();
}

}  // namespace ch::devservice
