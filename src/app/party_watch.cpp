// The printed party of a headless run.
#include "app/party_watch.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <ostream>

#include "engine/text.h"
#include "social/party_manager.h"

namespace app {

PartyWatch::PartyWatch(engine::World& world, std::ostream& out, std::string prefix)
    : world(world), out(out), prefix(std::move(prefix)) {}

std::string PartyWatch::Describe(const game::IPartyManager& party) {
    if (!party.IsInParty()) return "party: none";
    const std::vector<std::string> members = party.CurrentPartyMembers();
    return fmt::format("party: led by {}, {}", party.CurrentPartyLeader(),
                       members.empty() ? std::string("no members") : "members " + engine::text::Join(members, ", "));
}

void PartyWatch::Check() {
    game::PartyManager* party = game::PartyManager::Instance(world);
    if (party == nullptr) return;
    if (!listening) {
        listening = true;
        events = party->OnPartyEvent().Subscribe([this](game::PartyEventType type, const std::string& nickname) {
            fmt::print(out, "{}party event: {}{}{}\n", prefix, game::ToString(type), nickname.empty() ? "" : " ", nickname);
        });
    }
    if (!settled && party->IsPartyInfoLoaded()) {
        settled = true;
        PrintState();
    }
}

void PartyWatch::PrintState() {
    const game::PartyManager* party = game::PartyManager::Instance(world);
    fmt::print(out, "{}{}\n", prefix, party != nullptr ? Describe(*party) : std::string("party: no party service"));
}

}  // namespace app
