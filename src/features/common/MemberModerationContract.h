#pragma once

// What other features ask of a server's member list, without linking the servers feature.

#include "core/state/ProviderContainer.h"
#include "features/common/FeatureContract.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace ch {

// Removing a member from a server, as the server's settings store does it: the failure's text,
// none on success.
class MemberModeration {
public:
    virtual ~MemberModeration() = default;
    virtual QCoro::Task<std::optional<QString>> kickMember(QString serverId, QString userId) = 0;
    virtual QCoro::Task<std::optional<QString>> banMember(QString serverId, QString userId) = 0;
};

inline const Provider<std::shared_ptr<MemberModeration>> memberModerationProvider{
    "memberModerationProvider", [](Ref&) -> std::shared_ptr<MemberModeration> { unwiredContract("memberModerationProvider"); }};

} // namespace ch
