/*
 * Turns link text from outside into router locations and navigates to them.
 * DeepLinkHandler::handle drops quick repeats, then asks routeOfLink, which tries the path form
 * first and the query form second; a link that fits neither causes no navigation. initDeepLinks
 * ties one process-wide handler to the router and feeds it the launch argument first, then the
 * links that later starts hand over. The navigation target has to be set before the first link is
 * handled, or that link is lost.
 */
#include "core/deeplink/DeepLinks.h"

#include "core/desktop/DesktopShell.h"
#include "core/desktop/SingleInstance.h"
#include "core/router/Router.h"
#include "core/state/Clock.h"
#include "core/utils/BuildInfo.h"
#include "platform/SchemeRegistrar.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include <exception>

namespace ch {

Q_LOGGING_CATEGORY(lcDeepLink, "corvidhall.deeplink")

namespace {

constexpr qsizetype kMaxLinkLength = 2048;
constexpr qsizetype kMaxMessageLength = 300;

// QUrl reports port -1 when the link names none, so an explicit port fails here whatever its
// number.
bool plainAuthority(const QUrl& uri, const QString& scheme)
{
    return uri.scheme().compare(scheme, Qt::CaseInsensitive) == 0 && uri.userInfo().isEmpty() && uri.port() == -1;
}

// The format category covers invisible characters such as the zero-width space and the
// right-to-left override, which could disguise a message when it is displayed.
bool hasControlCharacters(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> parseDeepLink(const QUrl& uri, const QString& scheme)
{
    static const QRegularExpression joinToken(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    static const QRegularExpression inviteCode(QStringLiteral("^[A-Za-z0-9]{1,64}$"));
    if (!uri.isValid() || !plainAuthority(uri, scheme) || uri.hasQuery() || uri.hasFragment())
        return std::nullopt;
    // The encoded path, so that an encoded slash or dot can never pass as a plain character.
    const QString path = uri.path(QUrl::FullyEncoded);
    if (!path.startsWith(u'/'))
        return std::nullopt;
    // For <scheme>://join/my-room the path is "/my-room" and the segment "my-room", giving
    // "/join/my-room". A path of "/a/b" or "/a/" still holds a slash after the first one and is
    // refused.
    const QString segment = path.mid(1);
    if (segment.isEmpty() || segment.contains(u'/'))
        return std::nullopt;
    const QString host = uri.host().toLower();
    // Neither pattern admits a percent sign, so a segment with any encoded character fails to
    // match.
    if (host == QLatin1String("join") && joinToken.match(segment).hasMatch())
        return QStringLiteral("/join/") + segment;
    if (host == QLatin1String("invite") && inviteCode.match(segment).hasMatch())
        return QStringLiteral("/invite/") + segment;
    return std::nullopt;
}

std::optional<QString> parseMailReturnLink(const QUrl& uri, const QString& scheme)
{
    static const QRegularExpression resetToken(QStringLiteral("^[A-Za-z0-9_-]{1,256}$"));
    // A query is required here and refused by parseDeepLink, so no link can satisfy both parsers.
    if (!uri.isValid() || !plainAuthority(uri, scheme) || uri.hasFragment() || !uri.hasQuery())
        return std::nullopt;
    const QString path = uri.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && path != QLatin1String("/"))
        return std::nullopt;
    const QUrlQuery query(uri);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    QHash<QString, QString> values;
    for (const auto& [key, value] : items) {
        // A repeated key voids the whole link. Inserting it would silently replace the first value
        // and leave the size checks below unaware of it.
        if (values.contains(key))
            return std::nullopt;
        values.insert(key, value);
    }
    const QString host = uri.host().toLower();
    if (host == QLatin1String("verify-email")) {
        const QString status = values.value(QStringLiteral("status"));
        if (status == QLatin1String("success") && values.size() == 1)
            return QStringLiteral("/verify-email?status=success");
        if (status != QLatin1String("error"))
            return std::nullopt;
        const bool hasMessage = values.contains(QStringLiteral("message"));
        const QString message = values.value(QStringLiteral("message"));
        // The expected count rejects unknown keys: status and message make 2, but status=error
        // with some other key has size 2 where 1 is expected.
        if (values.size() != (hasMessage ? 2 : 1) || message.size() > kMaxMessageLength || hasControlCharacters(message))
            return std::nullopt;
        QString route = QStringLiteral("/verify-email?status=error");
        // Encoding keeps the message a single query value: "a&b" becomes "a%26b" and cannot start
        // another item.
        if (hasMessage)
            route += QStringLiteral("&message=") + QString::fromLatin1(QUrl::toPercentEncoding(message));
        return route;
    }
    if (host == QLatin1String("reset-password")) {
        const QString token = values.value(QStringLiteral("token"));
        if (values.size() != 1 || !resetToken.match(token).hasMatch())
            return std::nullopt;
        return QStringLiteral("/reset-password?token=") + token;
    }
    return std::nullopt;
}

std::optional<QString> routeOfLink(const QUrl& uri, const QString& scheme)
{
    if (auto route = parseDeepLink(uri, scheme))
        return route;
    return parseMailReturnLink(uri, scheme);
}

std::optional<QUrl> readLinkText(const QString& text)
{
    // Checked before parsing, so oversized text costs no parsing work.
    if (text.size() > kMaxLinkLength)
        return std::nullopt;
    const QUrl uri(text, QUrl::StrictMode);
    // An ordinary argument such as a file name can be a valid relative URL; the missing scheme is
    // what rules it out.
    if (!uri.isValid() || uri.scheme().isEmpty())
        return std::nullopt;
    return uri;
}

std::optional<QUrl> findLaunchDeepLink(const QStringList& arguments, const QString& scheme)
{
    for (const QString& argument : arguments) {
        const std::optional<QUrl> uri = readLinkText(argument);
        if (uri && uri->scheme().compare(scheme, Qt::CaseInsensitive) == 0)
            return uri;
    }
    return std::nullopt;
}

DeepLinkHandler::DeepLinkHandler(Navigate navigate, std::function<void()> foreground)
    : navigate_(std::move(navigate)), foreground_(std::move(foreground))
{
}

void DeepLinkHandler::handle(const std::optional<QUrl>& uri)
{
    if (!uri)
        return;
    const qint64 now = Clock::instance().nowMs();
    // A launch link can arrive twice (argument and hand-over); it navigates once.
    if (hasLast_ && *uri == last_ && now - lastAtMs_ < kRepeatWindowMs)
        return;
    if (!navigate_)
        return;
    // Remembered before routing, so a link without a route counts as the last one too. A dropped
    // repeat does not extend the window: a link taken at 0 ms is ignored at 1500 ms and navigates
    // again at 2100 ms. Another link in between replaces it, so A, B, A navigates three times.
    last_ = *uri;
    lastAtMs_ = now;
    hasLast_ = true;
    if (const std::optional<QString> route = routeOfLink(*uri, BuildInfo::deepLinkScheme())) {
        navigate_(*route);
        if (foreground_)
            foreground_();
    }
}

void initDeepLinks(Router& router, const QStringList& arguments)
{
    // Static, so that the callback given to the single-instance code can use it for as long as the
    // process runs.
    static DeepLinkHandler handler(nullptr, [] { bringWindowToForeground(); });
    // The handler can outlive the router; the guarded pointer then reads null and a late link does
    // nothing.
    QPointer<Router> target(&router);
    handler.setNavigate([target](const QString& route) {
        if (target)
            target->go(route);
    });
    // A failed registration is only logged; the launch link and handed-over links are still
    // processed.
    try {
        platform::registerUrlScheme(BuildInfo::deepLinkScheme(), QCoreApplication::applicationFilePath());
    } catch (const std::exception& e) {
        qCDebug(lcDeepLink).noquote() << QStringLiteral("[deeplink] registerWindowsScheme failed: ") + QString::fromUtf8(e.what());
    }
    handler.handle(findLaunchDeepLink(arguments, BuildInfo::deepLinkScheme()));
    setSingleInstanceLinkHandler([](const QString& text) { handler.handle(readLinkText(text)); });
}

} // namespace ch
