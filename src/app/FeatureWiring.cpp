#include "app/FeatureWiring.h"

#include "features/channels/ChannelContracts.h"
#include "features/dms/DmListContracts.h"
#include "features/friends/FriendsContracts.h"
#include "features/mentions/MentionsContracts.h"
#include "features/presence/PresenceContracts.h"
#include "features/servers/ServerContracts.h"
#include "features/soundboard/SoundboardContracts.h"
#include "features/voice/VoiceContracts.h"

namespace ch {

std::vector<Override> featureWiring(const std::vector<Override>& extra)
{
    std::vector<Override> all;
    for (std::vector<Override> part : {channelContracts(), dmListContracts(), friendsContracts(), mentionsContracts(), presenceContracts(),
                                      serverContracts(), soundboardContracts(), voiceContracts()})
        all.insert(all.end(), part.begin(), part.end());
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

} // namespace ch
