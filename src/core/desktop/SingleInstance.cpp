/*
 * Decides at start whether this process becomes the listening primary or hands its focus request
 * and link to one already running. ensureSingleInstance tries to connect before it listens. On the
 * primary each accepted socket gets a Connection, which gathers bytes until the sender pauses or
 * disconnects and then acts on them line by line. Links go to one process-wide handler, set
 * separately from the listening.
 */
#include "core/desktop/SingleInstance.h"

#include "core/desktop/DesktopLog.h"
#include "core/desktop/DesktopShell.h"
#include "core/state/Clock.h"
#include "platform/InstanceEndpoint.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QRegularExpression>

namespace ch {
namespace {

// The waits of a secondary add up: 3000 ms for the lock, 1000 to connect, 1000 to write and 2000
// for the answer, so about 7 s at worst before it starts anyway.
constexpr int kAnswerWaitMs = 2000;
constexpr int kConnectWaitMs = 1000;
constexpr int kLockWaitMs = 3000;
// A secondary's message is complete when it closes the connection or sends nothing more for
// this long: a message split across reads is never handled in halves.
constexpr int kMessageIdleMs = 50;
// Far more than any link; a connection that sends more is dropped unanswered.
constexpr qsizetype kMaxMessageBytes = 65536;

const QByteArray kFocusLine = "corvidhall-focus";
const QByteArray kLinkPrefix = "LINK:";

// Returns a reference, so the same function serves for setting the handler and for calling it.
std::function<void(const QString&)>& linkHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

void log(const QString& text)
{
    qCDebug(lcDesktop).noquote() << QStringLiteral("[singleInstance] ") + text;
}

// One secondary's connection on the primary side.
class Connection : public QObject {
public:
    // The socket is the parent, so deleting it after the disconnect also deletes this object. That
    // deletion is deferred, which leaves the disconnect handler time to read and handle the last
    // bytes.
    explicit Connection(QLocalSocket* socket) : QObject(socket), socket_(socket)
    {
        connect(socket, &QLocalSocket::readyRead, this, [this] { read(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] {
            read();
            handle();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void read()
    {
        if (handled_)
            return;
        message_ += socket_->readAll();
        if (message_.size() > kMaxMessageBytes) {
            // Set before the abort, which can emit disconnected; read and handle then return at
            // once instead of processing the oversized message.
            handled_ = true;
            socket_->abort();
            return;
        }
        if (idle_) {
            idle_->stop();
            idle_->deleteLater();
        }
        idle_ = Clock::instance().singleShot(std::chrono::milliseconds(kMessageIdleMs), this, [this] { handle(); });
    }

    void handle()
    {
        if (handled_)
            return;
        // Set first, because closing the socket below can emit disconnected and lead back here;
        // the message must not be acted on twice.
        handled_ = true;
        if (idle_)
            idle_->stop();
        bool answered = false;
        for (const QByteArray& raw : message_.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line == kFocusLine) {
                bringWindowToForeground();
                // At most one "ok" per connection, and none if the secondary has already gone. It
                // is flushed at once, so with the focus line first the secondary need not wait for
                // the link to be handled.
                if (!answered && socket_->state() == QLocalSocket::ConnectedState) {
                    socket_->write("ok");
                    socket_->flush();
                    answered = true;
                }
            } else if (line.startsWith(kLinkPrefix)) {
                const QString link = QString::fromUtf8(line.mid(kLinkPrefix.size()));
                if (!link.isEmpty() && linkHandler())
                    linkHandler()(link);
            }
        }
        // Closes only after pending bytes are written, so the answer is not cut off.
        socket_->disconnectFromServer();
    }

    QLocalSocket* socket_;
    QByteArray message_;
    QPointer<ClockTimer> idle_;
    bool handled_ = false;
};

// Failure is not fatal: it is logged and the client runs on, but later copies cannot reach it. The
// access option has to be set before listening to take effect.
bool listen(const QString& name)
{
    auto* s = new QLocalServer(QCoreApplication::instance());
    s->setSocketOptions(QLocalServer::UserAccessOption);
    if (!s->listen(name)) {
        log(QStringLiteral("cannot listen on ") + name + QStringLiteral(" (") + s->errorString()
            + QStringLiteral("), starting without it"));
        delete s;
        return false;
    }
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        while (QLocalSocket* socket = s->nextPendingConnection())
            new Connection(socket);
    });
    log(QStringLiteral("primary — bound ") + name);
    return true;
}

} // namespace

bool singleInstanceCheckSkipped(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--new-instance"))
        || qEnvironmentVariable("CORVIDHALL_MULTI") == QStringLiteral("1");
}

QString firstLinkArgument(const QStringList& arguments)
{
    // Any scheme of this shape matches, so an https link is picked up as well; whether the scheme
    // is the client's own is decided by the primary when it parses the link.
    static const QRegularExpression pattern(QStringLiteral("^[a-z]+(-[a-z]+)?://"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& argument : arguments) {
        if (pattern.match(argument).hasMatch())
            return argument;
    }
    return {};
}

void setSingleInstanceLinkHandler(std::function<void(const QString&)> handler)
{
    linkHandler() = std::move(handler);
}

QString singleInstanceEndpoint()
{
    return platform::instanceEndpointName();
}

bool ensureSingleInstance(const QStringList& arguments)
{
    if (singleInstanceCheckSkipped(arguments))
        return true;
    const QString name = singleInstanceEndpoint();
    // Copies started together take turns, so that only one of them can take over an endpoint
    // that a crashed copy left behind.
    QLockFile lock(platform::instanceLockPath());
    // Failing to get the lock does not stop the start; it only rules out removing a leftover
    // endpoint below.
    const bool locked = lock.tryLock(kLockWaitMs);
    // Listening would replace an existing endpoint, so a running primary is looked for first.
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectWaitMs)) {
        // Three cases: no endpoint means listen; a refused connection with the lock held means
        // remove the leftover and listen; anything else means start without listening.
        const QLocalSocket::LocalSocketError kind = socket.error();
        if (kind != QLocalSocket::ServerNotFoundError) {
            log(QStringLiteral("secondary — no primary ack (") + socket.errorString() + QStringLiteral("), starting normally"));
            // Nobody listens behind the endpoint: the copy that made it ended without removing it.
            if (!locked || kind != QLocalSocket::ConnectionRefusedError)
                return true;
            QLocalServer::removeServer(name);
        }
        // The lock is held until the function returns, so a copy waiting for it finds this
        // endpoint already listening.
        listen(name);
        return true;
    }
    // Released before the exchange, so that other copies need not wait for this one's answer.
    if (locked)
        lock.unlock();

    const QString link = firstLinkArgument(arguments);
    QByteArray message = kFocusLine;
    if (!link.isEmpty())
        message += '\n' + kLinkPrefix + link.toUtf8();
    socket.write(message);
    socket.flush();
    socket.waitForBytesWritten(kConnectWaitMs);

    QByteArray answer;
    // The connection stays open meanwhile, so the primary answers only after its 50 ms of silence.
    // A timeout leaves the answer empty, and this copy goes on starting without listening.
    if (socket.waitForReadyRead(kAnswerWaitMs))
        answer = socket.readAll();
    socket.abort();
    if (answer.trimmed() == "ok") {
        log(QStringLiteral("secondary — primary focused, exiting"));
        return false;
    }
    return true;
}

} // namespace ch
