/*
 * Looks up the account a request body names by handle; a failure goes into the caller's error map
 * instead of a reply, so it can be reported together with other field errors.
 */
#include "devservice/routes/ActingAccount.h"

#include "devservice/Router.h"
#include "devservice/World.h"

#include <QJsonObject>

namespace ch::devservice {

User* actingAccount(RequestContext& ctx, const QString& key, QMap<QString, QString>& errors)
{
    const QString handle = ctx.jsonObject().value(key).toString().trimmed();
    User* user = handle.isEmpty() ? nullptr : ctx.world().userByHandle(handle);
    if (!user)
        errors.insert(key, QStringLiteral("No account with this handle"));
    return user;
}

}  // namespace ch::devservice
