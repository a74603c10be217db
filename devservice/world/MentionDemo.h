#pragma once

namespace ch::devservice {

class World;

// Mentions of the demo user to read on arrival: in channels of several community servers (one
// read already), in a one-to-one direct message and in a group without a name.
void seedMentionDemo(World& world);

}  // namespace ch::devservice
