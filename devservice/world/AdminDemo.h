#pragma once

namespace ch::devservice {

class World;

// What the operators' console of `scripts/run` shows: a history of operator actions longer than
// one page, error reports of two kinds and battery reports of the phone clients. The operator
// account "raven" must exist.
void seedAdminDemo(World& world);

// Blocked addresses, one of them a network range whose "/" must stay inside its path segment.
// Blocks lapse, so they are seeded on every start rather than kept with the world.
void seedDemoRateLimits(World& world);

}  // namespace ch::devservice
