#pragma once

#include "core/state/FutureProvider.h"

#include <QHash>
#include <QString>

namespace ch {

namespace detail {
QCoro::Task<QHash<QString, QString>> buildVoiceMemberNames(Ref& ref, const QString& serverId);
} // namespace detail

// User id -> the name the server shows for its members (Member::effectiveName), for the voice
// rosters of that server; empty when the list cannot be loaded.
inline const FutureFamily<QHash<QString, QString>, QString> voiceMemberNamesProvider{
    "voiceMemberNamesProvider", &detail::buildVoiceMemberNames, KeepAlive};

} // namespace ch
