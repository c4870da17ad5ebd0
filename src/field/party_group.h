// One party's heroes on the field: its leader's nickname (the group's identity), the leader's
// hero while it is on the field, the other members in the order they were added, and whether it
// is the local player's party. A hero that is destroyed reads as none and is left out of every
// list, without being taken out of the group.
//
// The PartyGroupManager builds and owns groups; it is what keeps the heroes' lookups in step with
// them, so heroes are added to a registered group through the manager.
#pragma once

#include <string>
#include <vector>

#include "combat/field_services.h"
#include "engine/ref.h"

namespace game {

class HeroProcessor;

class PartyGroup final : public PartyGroupBase {
public:
    explicit PartyGroup(std::string leaderNickname, bool isLocal = false);

    bool isLocalParty = false;

    // The group's identity: the leader's nickname.
    [[nodiscard]] const std::string& partyId() const { return partyLeaderNickname; }

    // Ignores a missing hero and one already listed. The hero whose nickname is the leader's
    // becomes the leader (replacing an earlier one); any other is appended to the members.
    void AddMember(HeroProcessor* hero);
    // A new list: the leader first when it is on the field, then the members in order; destroyed
    // heroes left out.
    [[nodiscard]] std::vector<HeroProcessor*> GetAllMembers() const;
    // Whether `hero` is the leader or one of the members.
    [[nodiscard]] bool Lists(const HeroProcessor* hero) const;

private:
    std::vector<engine::Ref<HeroProcessor>> members;  // without the leader, no duplicates
};

}  // namespace game
