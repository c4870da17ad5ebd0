// The field's registry of party groups: which heroes on the field belong together. The spawn
// system tells it which heroes form a group (one for the local player's party, one for each other
// party on the field); the combat runtime asks it, as the world's IPartyGroupManager, whether two
// heroes are in one party and who leads a hero's party. It knows nothing of the party records.
//
// Each grouped hero has one entry naming its group: putting a hero into a second group moves its
// entry there (the first group still lists it until it is rebuilt or removed), and removing a
// group removes the entries that name it. Heroes are held weakly: a destroyed hero has no group
// and is left out of its group's lists.
//
// A single instance of the field scene: it registers when its object awakes (a second destroys
// its own object) and is never searched for. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "combat/field_services.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "field/party_group.h"

namespace game {

class HeroProcessor;

class PartyGroupManager final : public engine::Component, public IPartyGroupManager {
public:
    PartyGroupManager() = default;

    // The registered manager, or null.
    [[nodiscard]] static PartyGroupManager* Instance();

    // (Re)builds the group of `partyLeaderNickname` from scratch with `partyHeroes` in order, so a
    // hero left out of the new list loses its group. Nothing for an empty list or nickname.
    void CreateOrUpdatePartyGroup(const std::string& partyLeaderNickname, const std::vector<HeroProcessor*>& partyHeroes,
                                  bool isLocalParty);
    // Removes the group of that leader and the entries of the heroes it holds; nothing without one.
    void RemovePartyGroup(const std::string& partyId);
    // Adds `hero` to the registered group of `partyLeaderNickname` (PartyGroup::AddMember), its
    // entry naming that group from now on. False when there is no such group.
    bool AddToPartyGroup(const std::string& partyLeaderNickname, HeroProcessor& hero);

    // The group `hero` belongs to, or null.
    [[nodiscard]] const PartyGroup* GetHeroPartyGroup(const HeroProcessor* hero) const override;
    // The group of a leader, or null.
    [[nodiscard]] const PartyGroup* GetPartyGroup(const std::string& partyLeaderNickname) const;
    // The first local group in leader order, or null.
    [[nodiscard]] const PartyGroup* GetLocalPartyGroup() const;
    // Removes the local group, when there is one.
    void RemoveLocalParty();
    [[nodiscard]] std::size_t GroupCount() const { return groups.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        engine::Ref<HeroProcessor> hero;
        const PartyGroup* group = nullptr;
    };
    [[nodiscard]] static std::uint64_t KeyOf(const HeroProcessor& hero);
    void PruneDestroyed();

    std::map<std::string, std::unique_ptr<PartyGroup>> groups;  // by leader nickname; stable addresses
    std::unordered_map<std::uint64_t, Entry> heroToGroup;     // by the hero's object id
    bool isRegistered = false;
};

}  // namespace game
