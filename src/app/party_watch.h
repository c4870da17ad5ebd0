// What `herofield run` prints of a world's party: the party the player is in once the sign-in
// check has settled ("party: none", "party: led by Kim, members Lee, Park"), and every party
// event as it is raised ("party event: MemberJoined Lee"). Each line starts with the world's
// prefix.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/world.h"

namespace game {
class IPartyManager;
}

namespace app {

class PartyWatch {
public:
    // `world` and `out` must outlive the watch.
    PartyWatch(engine::World& world, std::ostream& out, std::string prefix);

    // Looks at the world's party service after a frame: listens to it once it exists, and
    // prints the state once its sign-in check has finished.
    void Check();
    // The state was printed.
    [[nodiscard]] bool Settled() const { return settled; }
    // Prints the state now.
    void PrintState();

    // "party: none" or "party: led by Kim, members Lee, Park" (", no members" when alone).
    [[nodiscard]] static std::string Describe(const game::IPartyManager& party);

private:
    engine::World& world;
    std::ostream& out;
    std::string prefix;
    bool listening = false;
    bool settled = false;
    engine::Subscription events;
};

// What the world's party screen shows now: "party screen: <title>" and one line per member row
// in its order on screen ("party screen row: Kim ★ | Aria +0 | Power 120", "| Kick" when its
// kick button shows). Nothing without a party screen.
[[nodiscard]] std::vector<std::string> DescribePartyScreen(engine::World& world);

}  // namespace app
