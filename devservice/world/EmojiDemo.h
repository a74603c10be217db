#pragma once

namespace ch::devservice {

class World;

// Custom emoji on more of the demo servers, so that the emoji picker shows this server's emoji
// beside sections of other servers: Rookery Workshop, and Owl Parliament where it exists.
void seedEmojiDemo(World& world);

} // namespace ch::devservice
