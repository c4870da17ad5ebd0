// One party's heroes on the field.
#include "field/party_group.h"

#include <algorithm>
#include <utility>

#include "combat/hero_processor.h"

namespace game {

// Membership rests on two fields: the leader reference, matched by nickname, and the member list,
// which AddMember keeps free of duplicates. Both hold heroes weakly, so a destroyed hero reads as
// null and the readers pass over it.
PartyGroup::PartyGroup(std::string leaderNickname, bool isLocal) : isLocalParty(isLocal) {
    partyLeaderNickname = std::move(leaderNickname);
}

bool PartyGroup::Lists(const HeroProcessor* hero) const {
    // Without this check a null hero would match an absent leader, since an empty reference also
    // reads as null.
    if (hero == nullptr) return false;
    if (leader.Get() == hero) return true;
    return std::any_of(members.begin(), members.end(), [hero](const engine::Ref<HeroProcessor>& member) { return member == hero; });
}

void PartyGroup::AddMember(HeroProcessor* hero) {
    if (hero == nullptr) return;
    if (std::any_of(members.begin(), members.end(), [hero](const engine::Ref<HeroProcessor>& member) { return member == hero; })) {
        return;
    }
    if (hero->GetNickname() == partyLeaderNickname) {
        leader = hero;
        return;
    }
    // Destroyed members are dropped as the list grows, so it never holds more than it shows.
    std::erase_if(members, [](const engine::Ref<HeroProcessor>& member) { return !member; });
    members.emplace_back(hero);
}

std::vector<HeroProcessor*> PartyGroup::GetAllMembers() const {
    std::vector<HeroProcessor*> all;
    all.reserve(members.size() + 1);
    HeroProcessor* head = leader.Get();
    if (head != nullptr) all.push_back(head);
    for (const engine::Ref<HeroProcessor>& member : members) {
        // The comparison with head keeps a hero that sits in both places, for instance after its
        // nickname changed between two adds, from appearing twice.
        if (HeroProcessor* hero = member.Get(); hero != nullptr && hero != head) all.push_back(hero);
    }
    return all;
}

}  // namespace game
