#pragma once

namespace ch::devservice {

class World;

// What `scripts/run` shows beyond the communities: a folder in the demo account's rail, unread
// messages on several servers, roles held by members and a crowd with mixed presences. Not part
// of the worlds the tests start with. Call after seedCommunities.
void seedRailDemo(World& world);

} // namespace ch::devservice
