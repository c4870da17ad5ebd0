// The field's registry of party groups.
#include "field/party_group_manager.h"

#include <utility>

#include "combat/hero_processor.h"
#include "engine/game_object.h"
#include "engine/service.h"

namespace game {

// Two maps are kept in step: groups owns each party by leader nickname, and heroToGroup leads from
// a hero's object id to the group it joined last. The entries hold raw group pointers, which stay
// valid because the entries naming a group are erased before the group itself. A lookup by hero
// reads only the second map and needs no scan of the parties. Awake must win the registration
// before OnDestroy has anything to release.
PartyGroupManager* PartyGroupManager::Instance() { return engine::Service<PartyGroupManager>::Find(); }

void PartyGroupManager::Awake() {
    if (!engine::Service<PartyGroupManager>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    isRegistered = true;
    (void)engine::Service<IPartyGroupManager>::Register(*this);
}

void PartyGroupManager::OnDestroy() {
    // A rejected duplicate also passes through here; returning early keeps it from releasing
    // services that the first instance holds.
    if (!isRegistered) return;
    engine::Service<PartyGroupManager>::Release(*this);
    engine::Service<IPartyGroupManager>::Release(*this);
}

std::uint64_t PartyGroupManager::KeyOf(const HeroProcessor& hero) {
    // The id names one object for its life; a later object in the same slot has another.
    const engine::ObjectId id = hero.instanceId();
    // The slot fills the upper half and the generation the lower one: slot 3 with generation 2
    // gives 0x300000002.
    return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
}

void PartyGroupManager::PruneDestroyed() {
    std::erase_if(heroToGroup, [](const auto& entry) { return !entry.second.hero; });
}

void PartyGroupManager::CreateOrUpdatePartyGroup(const std::string& partyLeaderNickname,
                                                 const std::vector<HeroProcessor*>& partyHeroes, bool isLocalParty) {
    if (partyHeroes.empty() || partyLeaderNickname.empty()) return;
    // The old group has to go first: emplace below does not replace an existing key, so the new
    // group would be destroyed on return while fresh entries still pointed to it.
    RemovePartyGroup(partyLeaderNickname);
    auto group = std::make_unique<PartyGroup>(partyLeaderNickname, isLocalParty);
    for (HeroProcessor* hero : partyHeroes) {
        if (hero == nullptr) continue;
        // The raw pointer remains right after the move into groups below, since moving a
        // unique_ptr leaves the object where it is.
        heroToGroup[KeyOf(*hero)] = Entry{hero, group.get()};
        group->AddMember(hero);
    }
    groups.emplace(partyLeaderNickname, std::move(group));
}

void PartyGroupManager::RemovePartyGroup(const std::string& partyId) {
    const auto found = groups.find(partyId);
    if (found == groups.end()) return;
    const PartyGroup* removed = found->second.get();
    // A hero that moved to another group keeps that group.
    std::erase_if(heroToGroup, [removed](const auto& entry) { return entry.second.group == removed || !entry.second.hero; });
    groups.erase(found);
}

bool PartyGroupManager::AddToPartyGroup(const std::string& partyLeaderNickname, HeroProcessor& hero) {
    const auto found = groups.find(partyLeaderNickname);
    if (found == groups.end()) return false;
    // A new object gets a new key, so entries of destroyed heroes are not overwritten and would
    // pile up without this sweep.
    PruneDestroyed();
    heroToGroup[KeyOf(hero)] = Entry{&hero, found->second.get()};
    found->second->AddMember(&hero);
    return true;
}

// The id is read through the pointer, so a hero that is not null must still exist in memory.
const PartyGroup* PartyGroupManager::GetHeroPartyGroup(const HeroProcessor* hero) const {
    if (hero == nullptr) return nullptr;
    const auto found = heroToGroup.find(KeyOf(*hero));
    return found != heroToGroup.end() ? found->second.group : nullptr;
}

const PartyGroup* PartyGroupManager::GetPartyGroup(const std::string& partyLeaderNickname) const {
    const auto found = groups.find(partyLeaderNickname);
    return found != groups.end() ? found->second.get() : nullptr;
}

const PartyGroup* PartyGroupManager::GetLocalPartyGroup() const {
    for (const auto& [leader, group] : groups) {
        if (group->isLocalParty) return group.get();
    }
    return nullptr;
}

void PartyGroupManager::RemoveLocalParty() {
    if (const PartyGroup* local = GetLocalPartyGroup()) {
        const std::string leader = local->partyLeaderNickname;  // the group goes with the call
        RemovePartyGroup(leader);
    }
}

}  // namespace game
