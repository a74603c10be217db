#pragma once

namespace ch::devservice {

class World;
struct User;

// The demo account's other devices and its data requests, so that the sessions and data-rights
// screens have something to show: sessions on four more devices (signed in over the last weeks)
// and one data request in each state but pending (a new export stays refused while one is open).
// The standalone service (scripts/run) seeds them; tests that want them call it too.
void seedAccountDemo(World& world, const User& demo);

}  // namespace ch::devservice
