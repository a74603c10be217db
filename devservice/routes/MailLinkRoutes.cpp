#include "devservice/Router.h"
#include "devservice/World.h"
#include "devservice/routes/Routes.h"
#include "devservice/world/AccountData.h"

#include <QRegularExpression>
#include <QUrl>

namespace ch::devservice {
namespace {

// The page a mail link opens in the browser: it hands the result over to the installed client
// through its URL scheme (the browser asks the desktop to open the link), with a plain link for
// browsers that do not follow the refresh.
Reply handOverPage(const QString& title, const QString& link)
{
    const QString href = link.toHtmlEscaped();
    const QString html = QStringLiteral(
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title>"
        "<meta http-equiv=\"refresh\" content=\"0;url=%2\"></head>"
        "<body style=\"font-family:sans-serif;background:#1E222A;color:#DCDDDE;text-align:center;padding-top:80px\">"
        "<h1>%1</h1><p><a style=\"color:#7C4DFF\" id=\"open\" href=\"%2\">Open CorvidHall</a></p></body></html>")
                             .arg(title.toHtmlEscaped(), href);
    return Reply::bytes(html.toUtf8(), "text/html; charset=utf-8");
}

}  // namespace

// The links that the service's mails carry.
void registerMailLinkRoutes(Router& router)
{
    router.add(Backend::Global, "GET", QStringLiteral("/mail/verify-email"), Access::Public, [](RequestContext& c) {
        if (c.world().part<AccountData>().verify(c.queryValue(QStringLiteral("token"))))
            return handOverPage(QStringLiteral("Email verified"), QStringLiteral("corvidhall://verify-email?status=success"));
        return handOverPage(QStringLiteral("Verification failed"),
                            QStringLiteral("corvidhall://verify-email?status=error&message=")
                                + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Invalid or expired verification link"))));
    });
    router.add(Backend::Global, "GET", QStringLiteral("/mail/reset-password"), Access::Public, [](RequestContext& c) {
        static const QRegularExpression tokenPattern(QStringLiteral("^[A-Za-z0-9_-]{1,256}$"));
        const QString token = c.queryValue(QStringLiteral("token"));
        if (!tokenPattern.match(token).hasMatch())
            return Reply::notFound(QStringLiteral("Invalid reset link"));
        return handOverPage(QStringLiteral("Reset your password"), QStringLiteral("corvidhall://reset-password?token=") + token);
    });
}

}  // namespace ch::devservice
