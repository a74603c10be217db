/*
 * Builds the small texts the sign-in pages share: the countdown, the inbox route and cleaned error
 * messages.
 */
#include "features/auth/SignInHelpers.h"

#include <QCoreApplication>
#include <QUrl>

namespace ch::auth {

QString formatRemainingTime(qint64 remainingMs)
{
    if (remainingMs < 0)
        return QCoreApplication::translate("LoginCountdown", "0 seconds");
    // Integer division cuts: 90500 ms gives 90 seconds, so "1 minutes 30 seconds", while 999 ms
    // gives "0 seconds".
    const qint64 seconds = remainingMs / 1000;
    const qint64 minutes = seconds / 60;
    if (minutes == 0)
        return QCoreApplication::translate("LoginCountdown", "%1 seconds").arg(seconds);
    return QCoreApplication::translate("LoginCountdown", "%1 minutes %2 seconds").arg(minutes).arg(seconds % 60);
}

QString verifyInboxLocation(const QString& email)
{
    // encodeURIComponent leaves A-Z a-z 0-9 - _ . ! ~ * ' ( ) unescaped.
    return QStringLiteral("/verify-inbox?email=") + QString::fromLatin1(QUrl::toPercentEncoding(email, "!~*'()"));
}

QString withoutExceptionPrefix(const QString& text)
{
    static const QString prefix = QStringLiteral("Exception: ");
    QString out = text;
    // Found anywhere in the text, not just at its start.
    const qsizetype at = out.indexOf(prefix);
    if (at >= 0)
        out.remove(at, prefix.size());
    return out;
}

} // namespace ch::auth
