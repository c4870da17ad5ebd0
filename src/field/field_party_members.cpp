// The spawn system's side of the player's party: joining and leaving a party on the field, a
// member's arrival and departure, the local group after a hero change, and a member brought
// beside the player wherever the population meets one.
#include <algorithm>
#include <utility>

#include "combat/hero_processor.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "field/field_manager.h"
#include "field/field_spawn_system.h"
#include "field/party_group_manager.h"
#include "persistence/party_service.h"

namespace game {

// The public party calls only start a routine and return. The work goes on across frames, so the
// otherHeroes list, the spawn states and the group may not have changed yet when the call comes
// back.
void FieldSpawnSystem::HandlePartyJoin() { StartRoutine(JoinPartyOnField()); }

void FieldSpawnSystem::HandlePartyLeave() { StartRoutine(LeavePartyOnField()); }

void FieldSpawnSystem::SpawnSinglePartyMember(const std::string& memberNickname) {
    // The routine takes its nickname by value, so the caller's string may go away while the
    // routine is suspended.
    StartRoutine(AddPartyMemberOnField(memberNickname));
}

void FieldSpawnSystem::RestoreLocalPartyGroup(HeroProcessor& newLocalHero) {
    StartRoutine(RebuildLocalPartyGroup(&newLocalHero));
}

// Puts a hero into the existing local group, or creates that group when there is none. It does not
// touch the hero's kind, the registry or the spawn states; callers see to those.
void FieldSpawnSystem::AddToLocalPartyGroup(HeroProcessor& hero) {
    PartyGroupManager* groups = PartyGroupManager::Instance();
    if (groups == nullptr) return;
    if (const PartyGroup* local = groups->GetLocalPartyGroup()) {
        const std::string leader = local->partyLeaderNickname;
        groups->AddToPartyGroup(leader, hero);
        return;
    }
    // Without an own party leader to name, the group is keyed by the joining hero's nickname, so
    // it never starts with the empty key OwnPartyLeader gave.
    std::string leader = OwnPartyLeader();
    if (leader.empty()) leader = hero.GetNickname();
    std::vector<HeroProcessor*> members;
    if (FieldManager* manager = fieldManager.Get(); manager != nullptr && manager->GetPlayerHero() != nullptr) {
        members.push_back(manager->GetPlayerHero());
    }
    members.push_back(&hero);
    groups->CreateOrUpdatePartyGroup(leader, members, true);
}

void FieldSpawnSystem::ConvertToLocalPartyMember(HeroProcessor& hero) {
    // Out of the field's registry and back, so that everything that lists heroes by kind sees the
    // new kind.
    FieldManager* manager = fieldManager.Get();
    // The hero leaves the registry while it still has its old kind and returns with the new one.
    // Without a manager only the kind changes.
    if (manager != nullptr) manager->UnregisterHero(hero);
    hero.SetHeroType(game::HeroType::LocalPartyMember);
    if (manager != nullptr) manager->RegisterHero(hero);
}

// Takes a hero off the field for good: bot count, registry, spawn state and list entry go first,
// the object last. An empty nickname leaves the spawn states alone, and the bot count stops at 0.
void FieldSpawnSystem::Discard(engine::GameObject& object, const std::string& nickname) {
    if (HeroProcessor* hero = object.GetComponent<HeroProcessor>()) {
        if (hero->HeroType() == game::HeroType::Bot) currentBotCount = std::max(0, currentBotCount - 1);
        if (FieldManager* manager = fieldManager.Get()) manager->UnregisterHero(*hero);
    }
    if (!nickname.empty()) spawnStates.erase(nickname);
    std::erase_if(otherHeroes, [&object](const engine::Ref<engine::GameObject>& listed) { return listed == &object; });
    engine::Destroy(object);
}

// Spawns a member beside the player and adds it to the local group. Nickname and record are held
// by value because the routine outlives the call that started it; a spawn that yields no hero ends
// it with the group unchanged.
engine::Routine FieldSpawnSystem::JoinOwnParty(std::string nickname, std::optional<FieldHeroData> record) {
    engine::Ref<HeroProcessor> spawned;
    engine::Routine spawn = SpawnFieldHero(nickname, false, std::move(record), GetPositionNearPlayer(), KeepHero(spawned));
    co_await std::move(spawn);
    HeroProcessor* hero = spawned.Get();
    if (hero == nullptr) co_return;
    AddToLocalPartyGroup(*hero);
    StartRoutine(EnsureHeroRegistered(hero, nickname));
}

// Brings the field in line with the player's party: PvP mode first, then heroes already present,
// then missing members, and the group last. For example, with members own, B, C and D, where B is
// listed as another player, C as a local member and D is absent, B is converted, D is spawned, and
// the group becomes the player, C, B, D.
engine::Routine FieldSpawnSystem::JoinPartyOnField() {
    const IPartyManager* party = IPartyManager::Instance();
    if (party == nullptr || !party->IsInParty()) co_return;
    // Taken before the first suspension and compared after each load or spawn, so a routine begun
    // on one field stops instead of changing the next one.
    const std::uint64_t generation = fieldGeneration;
    const std::string leader = party->CurrentPartyLeader();
    const std::string own = OwnNickname();

    std::vector<std::string> members;
    engine::Routine query = LoadPartyMembers(leader, [&members](std::vector<std::string> read) { members = std::move(read); });
    co_await std::move(query);
    if (!IsCurrentGeneration(generation)) co_return;
    if (members.empty()) {
        engine::Log::Warning("field: the party of {} has no members to show; the field stays as it is", leader);
        co_return;
    }

    FieldManager* manager = fieldManager.Get();
    // When the player is the leader, the target is the player's own mode, so the comparison below
    // finds no difference and nothing is toggled.
    bool targetPvP = manager != nullptr && manager->IsPvPModeActive();
    if (own != leader) {
        std::optional<FieldHeroData> leaderRecord;
        engine::Routine load =
            LoadFieldHeroData(leader, [&leaderRecord](std::optional<FieldHeroData> read) { leaderRecord = std::move(read); });
        co_await std::move(load);
        if (!IsCurrentGeneration(generation)) co_return;
        // A leader whose record cannot be read counts as out of PvP.
        targetPvP = leaderRecord && leaderRecord->isPvPModeActive;
    }
    // TogglePvPMode flips rather than sets, so it may run only when the modes differ: on against a
    // leader's off flips once to off, while calling it on equal modes would separate them. The
    // manager is fetched again because the load may have suspended.
    if ((manager = fieldManager.Get()) != nullptr && manager->IsPvPModeActive() != targetPvP) manager->TogglePvPMode();
    SetPartyLeaderPvPSynced(true);

    // References instead of raw pointers, since a hero can be destroyed while a later spawn is
    // awaited; Alive drops those before the group is built.
    std::vector<engine::Ref<HeroProcessor>> group;
    if (manager != nullptr && manager->GetPlayerHero() != nullptr) group.emplace_back(manager->GetPlayerHero());
    // Collected first and converted after the loop, so no hero changes kind or registration while
    // otherHeroes is being walked.
    std::vector<engine::Ref<HeroProcessor>> convert;
    std::set<std::string> handled;
    const auto isMember = [&members](const std::string& nickname) {
        return std::find(members.begin(), members.end(), nickname) != members.end();
    };
    for (const engine::Ref<engine::GameObject>& object : otherHeroes) {
        HeroProcessor* hero = object ? object->GetComponent<HeroProcessor>() : nullptr;
        if (hero == nullptr) continue;
        const std::string nickname = hero->GetNickname();
        if (!isMember(nickname) || nickname == own) continue;
        handled.insert(nickname);
        if (hero->HeroType() == game::HeroType::LocalPartyMember) {
            group.emplace_back(hero);
        } else {
            convert.emplace_back(hero);
        }
    }
    int converted = 0;
    for (const engine::Ref<HeroProcessor>& entry : convert) {
        HeroProcessor* hero = entry.Get();
        if (hero == nullptr) continue;
        ConvertToLocalPartyMember(*hero);
        group.push_back(entry);
        ++converted;
    }
    for (const std::string& nickname : members) {
        if (nickname == own || handled.contains(nickname)) continue;
        // A member already being spawned or marked as spawned is skipped, which keeps a second
        // hero from being made for the same nickname.
        if (const std::optional<SpawnState> state = GetSpawnState(nickname);
            state == SpawnState::Spawning || state == SpawnState::Spawned) {
            continue;
        }
        // Listed but without a spawn state: only the state is repaired, no hero is spawned.
        if (FindListedHero(nickname) != nullptr) {
            spawnStates[nickname] = SpawnState::Spawned;
            continue;
        }
        engine::Ref<HeroProcessor> spawned;
        engine::Routine spawn = SpawnFieldHero(nickname, false, std::nullopt, GetPositionNearPlayer(), KeepHero(spawned));
        co_await std::move(spawn);
        if (!IsCurrentGeneration(generation)) co_return;
        if (HeroProcessor* hero = spawned.Get()) {
            group.push_back(spawned);
            StartRoutine(EnsureHeroRegistered(hero, nickname));
        }
    }
    const std::vector<HeroProcessor*> heroes = Alive(group);
    PartyGroupManager* groups = PartyGroupManager::Instance();
    if (groups != nullptr && !heroes.empty()) groups->CreateOrUpdatePartyGroup(leader, heroes, true);
    // Heroes that held places as other players now hold none: one place is refilled.
    if (converted > 0) {
        engine::Routine fill = FillEmptySlots(1);
        co_await std::move(fill);
    }
}

// Removes the local members' heroes and their group; heroes of other kinds stay.
engine::Routine FieldSpawnSystem::LeavePartyOnField() {
    SetPartyLeaderPvPSynced(false);
    // Gathered beforehand because the second loop erases from otherHeroes, which would upset an
    // iteration over it.
    std::vector<engine::Ref<engine::GameObject>> leaving;
    for (const engine::Ref<engine::GameObject>& object : otherHeroes) {
        const HeroProcessor* hero = object ? object->GetComponent<HeroProcessor>() : nullptr;
        if (hero != nullptr && hero->HeroType() == game::HeroType::LocalPartyMember) leaving.push_back(object);
    }
    for (const engine::Ref<engine::GameObject>& object : leaving) {
        const std::string nickname = object->GetComponent<HeroProcessor>()->GetNickname();
        if (!nickname.empty()) spawnStates.erase(nickname);
        std::erase(otherHeroes, object);
        engine::Destroy(*object);
    }
    if (PartyGroupManager* groups = PartyGroupManager::Instance()) groups->RemoveLocalParty();
    co_await engine::NextFrame();
}

// Handles one arriving member according to what the field shows: no hero means a spawn, a local
// member only gets its state set, and another player's hero is converted in place.
engine::Routine FieldSpawnSystem::AddPartyMemberOnField(std::string memberNickname) {
    if (memberNickname == OwnNickname() || GetSpawnState(memberNickname) == SpawnState::Spawning) co_return;
    engine::GameObject* object = FindListedHero(memberNickname);
    HeroProcessor* hero = object != nullptr ? object->GetComponent<HeroProcessor>() : nullptr;
    if (hero == nullptr) {
        engine::Routine join = JoinOwnParty(memberNickname, std::nullopt);
        co_await std::move(join);
        co_return;
    }
    switch (hero->HeroType()) {
        case game::HeroType::LocalPartyMember:
            spawnStates[memberNickname] = SpawnState::Spawned;
            co_return;
        case game::HeroType::OtherPlayer:
            break;
        default:
            // A member of a foreign party or a bot of that name is left as it is.
            co_return;
    }
    // A user in no party or a foreign party's leader: its former party leaves the field.
    if (PartyGroupManager* groups = PartyGroupManager::Instance()) {
        if (const PartyGroup* former = groups->GetHeroPartyGroup(hero); former != nullptr && !former->isLocalParty) {
            // The members are looked up before RemovePartyGroup, while the former group can still
            // be read. The arriving hero is left out because it stays: if X led Y and Z, then Y
            // and Z are discarded and X is converted.
            std::vector<engine::Ref<engine::GameObject>> others;
            for (HeroProcessor* member : former->GetAllMembers()) {
                if (member == hero) continue;
                const auto listed = std::find_if(otherHeroes.begin(), otherHeroes.end(), [member](const auto& entry) {
                    return entry && entry->template GetComponent<HeroProcessor>() == member;
                });
                if (listed != otherHeroes.end()) others.push_back(*listed);
            }
            // Copied out so that the name does not depend on the group being removed.
            const std::string formerLeader = former->partyLeaderNickname;
            groups->RemovePartyGroup(formerLeader);
            for (const engine::Ref<engine::GameObject>& other : others) {
                if (engine::GameObject* gone = other.Get()) {
                    const HeroProcessor* member = gone->GetComponent<HeroProcessor>();
                    Discard(*gone, member != nullptr ? member->GetNickname() : std::string());
                }
            }
        }
    }
    // Conversion comes after the former group is gone, so the hero is not held by two groups at
    // once.
    ConvertToLocalPartyMember(*hero);
    AddToLocalPartyGroup(*hero);
    StartRoutine(FillEmptySlots(1));
}

void FieldSpawnSystem::RemoveSinglePartyMember(const std::string& memberNickname) {
    if (memberNickname.empty()) return;
    if (memberNickname == OwnNickname()) {
        engine::Log::Warning("field: {} is the player's own nickname; the player's hero is not removed", memberNickname);
        return;
    }
    // Walks from the back and removes at most one hero, the last listed local member with that
    // nickname. A hero of the same name but another kind is passed over.
    for (auto it = otherHeroes.rbegin(); it != otherHeroes.rend(); ++it) {
        const HeroProcessor* hero = *it ? (*it)->GetComponent<HeroProcessor>() : nullptr;
        if (hero == nullptr || hero->GetNickname() != memberNickname || hero->HeroType() != game::HeroType::LocalPartyMember) {
            continue;
        }
        engine::GameObject* object = it->Get();
        // A reverse iterator refers to the element before its base. For a match at index 1,
        // it.base() is index 2 and next(it).base() is index 1, the one to erase. The object
        // pointer is taken earlier because erasing invalidates the iterator.
        otherHeroes.erase(std::next(it).base());
        engine::Destroy(*object);
        spawnStates.erase(memberNickname);
        return;
    }
}

// Holds the new hero by reference because it may be destroyed during the one-frame wait. Nothing
// suspends after that wait, so raw pointers are enough for the group, which is the player's hero
// first and then the listed local members.
engine::Routine FieldSpawnSystem::RebuildLocalPartyGroup(engine::Ref<HeroProcessor> newLocalHero) {
    co_await engine::NextFrame();
    const IPartyManager* party = IPartyManager::Instance();
    if (party == nullptr || !party->IsInParty()) co_return;
    const std::string leader = party->CurrentPartyLeader();
    std::vector<HeroProcessor*> group;
    if (HeroProcessor* hero = newLocalHero.Get()) group.push_back(hero);
    for (const engine::Ref<engine::GameObject>& object : otherHeroes) {
        HeroProcessor* hero = object ? object->GetComponent<HeroProcessor>() : nullptr;
        if (hero != nullptr && hero->HeroType() == game::HeroType::LocalPartyMember) group.push_back(hero);
    }
    PartyGroupManager* groups = PartyGroupManager::Instance();
    if (groups != nullptr && !group.empty()) groups->CreateOrUpdatePartyGroup(leader, group, true);
}

}  // namespace game
