/*
 * Loads a server's member list and turns it into a map from user id to shown name, logging a
 * failure and returning what it has.
 */
#include "features/voice/widgets/VoiceMemberNames.h"

#include "core/api/real/RealApiClient.h"
#include "features/voice/VoiceLog.h"

namespace ch::detail {

QCoro::Task<QHash<QString, QString>> buildVoiceMemberNames(Ref& ref, const QString& serverId)
{
    // The coroutine keeps its own copy, as the caller's string may be gone after a suspension.
    const QString id = serverId;
    QHash<QString, QString> names;
    try {
        std::unique_ptr<ServerApi> servers = ref.read(apiClientProvider)->servers();
        for (const Member& member : co_await servers->getMembers(id))
            names.insert(member.userId(), member.effectiveName());
    } catch (const std::exception& e) {
        qCDebug(lcVoiceSession) << "[voice] the member names could not be loaded:" << e.what();
    }
    co_return names;
}

} // namespace ch::detail
