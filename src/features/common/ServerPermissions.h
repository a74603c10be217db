#pragma once

#include "core/state/FutureProvider.h"
#include "models/MentionPermission.h"
#include "models/Server.h"

#include <QList>
#include <QString>

namespace ch {

namespace detail {
QCoro::Task<QList<Server>> buildServerList(Ref& ref);
QCoro::Task<qint64> buildMyServerPermissions(Ref& ref, const QString& serverId);
QCoro::Task<MentionSelfAllowance> buildMentionSelfAllowance(Ref& ref, const QString& serverId);
} // namespace detail

// A fresh list of the user's servers, one request per build; rebuilt when the REST client changes.
inline const FutureProvider<QList<Server>> serverListProvider{"serverListProvider", &detail::buildServerList};

// The user's effective permission bits in a server, asked of that server's own backend; 0 when
// nobody is signed in, the server is not in the list, or the request fails.
inline const FutureFamily<qint64, QString> myServerPermissionsProvider{"myServerPermissionsProvider",
                                                                       &detail::buildMyServerPermissions};

// The roles the user may mention in a server (asked of the selected community server); an empty
// allowance on any failure. Kept until invalidated.
inline const FutureFamily<MentionSelfAllowance, QString> mentionSelfAllowanceProvider{
    "mentionSelfAllowanceProvider", &detail::buildMentionSelfAllowance, KeepAlive};

} // namespace ch
