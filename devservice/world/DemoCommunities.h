#pragma once

namespace ch::devservice {

class World;

// The demo account's wider circle, after World::seedDemo: three more people with presence, and
// three community servers owned by others where the demo account is a plain member ("Night Owls"
// and "Owl Parliament" share one address, "Far Nest" has an address nothing answers on). Every
// server gets categories with text and voice channels, an announcement and a forum channel, and
// the first two demo servers get categories too. A few messages by others wait unread.
void seedCommunities(World& world);

}  // namespace ch::devservice
