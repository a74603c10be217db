#include "features/servers/MemberPresence.h"

namespace ch {

PresenceMap MemberPresence::map(ProviderContainer&, const QList<Member>& members)
{
    PresenceMap presence;
    presence.reserve(members.size());
    for (const Member& m : members)
        presence.insert(m.userId(), m.status());
    return presence;
}

QString MemberPresence::statusOf(ProviderContainer&, const QString&, UserStatus recorded)
{
    return enumNameString(recorded);
}

std::vector<Subscription> MemberPresence::watch(ProviderContainer&, const std::function<void()>&)
{
    return {};
}

} // namespace ch
