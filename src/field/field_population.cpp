// The spawn system's population of a field: the populate routine of a field entry (priority
// users, the player's own party, the field's users, bots), the fill of further places, the
// spawn of a whole party at a place, and the field's clear.
#include <algorithm>
#include <set>
#include <utility>

#include "combat/hero_processor.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "field/field_manager.h"
#include "field/field_spawn_system.h"
#include "field/party_group_manager.h"
#include "persistence/party_service.h"

namespace game {

// One populate run's working state; it lives as long as the routine.
struct FieldSpawnSystem::PopulateRun {
    // The cap counts places, not heroes, and a party other than the player's takes one place
    // whatever its size. With a cap of 3, a lone user, a party of four and another lone user fill
    // the field with up to six heroes.
    int cap = 0;
    int placesUsed = 0;
    std::set<std::string> handled;         // nicknames spawned or left alone (the player's own among them)
    std::set<std::string> handledParties;  // leaders whose party was examined
    std::uint64_t generation = 0;
};

void FieldSpawnSystem::SetPrioritySpawnSettings(const std::vector<std::string>& nicknames, bool enabled) {
    prioritySpawnNicknames = nicknames;
    enablePrioritySpawn = enabled;
}

void FieldSpawnSystem::StartSpawningOtherPlayers() {
    if (populateRoutine.IsRunning()) StopRoutine(populateRoutine);
    populateRoutine = StartRoutine(PopulateField());
}

// Stops the routine before clearing, so that it cannot go on adding heroes to the emptied field.
// PopulateField calls ClearOtherHeroes instead, as this method would stop the very routine it was
// called from.
void FieldSpawnSystem::ClearAllOtherPlayerHeroes() {
    if (populateRoutine.IsRunning()) StopRoutine(populateRoutine);
    populateRoutine.Reset();
    ClearOtherHeroes();
}

void FieldSpawnSystem::ClearOtherHeroes() {
    // Waiting spawn routines hold the old number and compare it when they resume, so raising it
    // makes them give up instead of filling a field that has been cleared.
    ++fieldGeneration;
    for (const engine::Ref<engine::GameObject>& hero : otherHeroes) {
        if (engine::GameObject* object = hero.Get()) engine::Destroy(object);
    }
    // Heroes still being spawned are kept in a list of their own, so they need this second pass or
    // they would outlive the clear.
    for (const engine::Ref<engine::GameObject>& hero : heroesBeingSpawned) {
        if (engine::GameObject* object = hero.Get()) engine::Destroy(object);
    }
    otherHeroes.clear();
    heroesBeingSpawned.clear();
    // Left in place, these entries would still count as claims, and the candidate searches would
    // pass their users over.
    spawnStates.clear();
    currentBotCount = 0;
    ClearSkippedUsersCache();
}

void FieldSpawnSystem::ClearSkippedUsersCache() {
    // An empty cache keeps its old time stamp. SearchCandidate measures SKIP_CACHE_DURATION from
    // that stamp, so here only a clear that drops something restarts the period.
    if (skippedUsers.empty()) return;
    skippedUsers.clear();
    skippedUsersClearedAt = engine::Time::time();
}

// The order of the steps decides who gets in when places are short: priority users draw first, the
// player's party uses no place, the shuffled users compete for the rest, and bots get what is left
// over. The handled set carries nicknames from step to step so that nobody is placed twice.
engine::Routine FieldSpawnSystem::PopulateField() {
    co_await engine::WaitSeconds(kPopulateStartDelay);
    while (fieldManager && fieldManager->GetPlayerHero() == nullptr) co_await engine::WaitSeconds(kPlayerHeroPollInterval);
    FieldManager* manager = fieldManager.Get();
    const BattleFieldInfo* field = manager != nullptr ? manager->CurrentField() : nullptr;
    if (field == nullptr) co_return;

    PopulateRun run;
    run.cap = field->maxOtherPlayers;
    const IPartyManager* party = IPartyManager::Instance();
    PartyGroupManager* groups = PartyGroupManager::Instance();
    if (party != nullptr && party->IsInParty() && groups != nullptr) {
        groups->CreateOrUpdatePartyGroup(party->CurrentPartyLeader(), {manager->GetPlayerHero()}, true);
    }
    ClearOtherHeroes();
    // Must follow the clear, which raises fieldGeneration: with 4 before it, the run keeps 5. Read
    // earlier, it would hold 4 and the first check would end the run.
    run.generation = fieldGeneration;
    const std::string own = OwnNickname();

    if (enablePrioritySpawn && !prioritySpawnNicknames.empty()) {
        // A copy, because SetPrioritySpawnSettings may replace the list while this loop is
        // suspended in a co_await.
        const std::vector<std::string> priority = prioritySpawnNicknames;
        for (const std::string& nickname : priority) {
            if (run.placesUsed >= run.cap) break;
            // The handled set catches a nickname listed twice; the player's own needs its own
            // test, as PlaceOwnParty has not marked it yet.
            if (nickname.empty() || run.handled.contains(nickname) || nickname == own) continue;
            engine::Routine place = PlaceFieldUser(nickname, true, &run);
            co_await std::move(place);
            if (!IsCurrentGeneration(run.generation)) co_return;
        }
    }

    engine::Routine ownParty = PlaceOwnParty(&run);
    co_await std::move(ownParty);
    if (!IsCurrentGeneration(run.generation)) co_return;

    std::vector<std::string> users = GetFieldUserNicknames();
    Shuffle(users);
    for (const std::string& nickname : users) {
        if (run.placesUsed >= run.cap) break;
        if (run.handled.contains(nickname)) continue;
        engine::Routine place = PlaceFieldUser(nickname, false, &run);
        co_await std::move(place);
        if (!IsCurrentGeneration(run.generation)) co_return;
    }

    IBotSpawnSystem* bots = BotMaker();
    if (bots == nullptr) co_return;
    // Nothing changes placesUsed here, so the bound stays fixed: a cap of 10 with 4 places used
    // gives six bots, with indexes 0 to 5.
    for (int i = 0; i < run.cap - run.placesUsed; ++i) {
        engine::Routine spawn = SpawnFieldHero(bots->GenerateBotNickname(i), true, std::nullopt, std::nullopt);
        co_await std::move(spawn);
        // The bot maker is fetched again after each wait, since it may have gone while the spawn
        // ran.
        if (!IsCurrentGeneration(run.generation) || (bots = BotMaker()) == nullptr) co_return;
    }
}

// The party leader in the record picks one of three ways: a lone user takes one place, a member of
// the player's party joins it without a place, and anyone else brings their whole party for one
// place. An unreadable record uses no place and leaves the nickname unmarked.
engine::Routine FieldSpawnSystem::PlaceFieldUser(std::string nickname, bool priority, PopulateRun* run) {
    std::optional<FieldHeroData> record;
    engine::Routine load = LoadFieldHeroData(nickname, [&record](std::optional<FieldHeroData> read) { record = std::move(read); });
    co_await std::move(load);
    if (!IsCurrentGeneration(run->generation)) co_return;
    if (!record) {
        if (priority) engine::Log::Warning("field: {} has no readable field-hero record; it is not spawned", nickname);
        co_return;
    }
    const std::string leader = RecordPartyLeader(nickname, *record);
    if (leader.empty()) {
        // The spawn reads the record again, as the hero it makes is of that moment.
        engine::Routine spawn = SpawnFieldHero(nickname, false, std::nullopt, std::nullopt);
        co_await std::move(spawn);
        if (!IsCurrentGeneration(run->generation)) co_return;
        run->handled.insert(nickname);
        ++run->placesUsed;
        co_return;
    }
    // A priority nickname is not put in handled here, because PlaceOwnParty leaves out names it
    // finds there and would then not place this member.
    if (IsOwnPartyRecord(nickname, *record)) {
        // The own party step places the party's members; one it did not know of comes now.
        if (priority) co_return;
        engine::Routine join = JoinOwnParty(nickname, std::move(record));
        co_await std::move(join);
        if (IsCurrentGeneration(run->generation)) run->handled.insert(nickname);
        co_return;
    }
    // Each listed member of a party can lead here, so the second one met must neither bring the
    // party again nor use up another place.
    if (run->handledParties.contains(leader)) co_return;
    std::vector<std::string> members;
    engine::Routine query = LoadPartyMembers(leader, [&members](std::vector<std::string> read) { members = std::move(read); });
    co_await std::move(query);
    if (!IsCurrentGeneration(run->generation)) co_return;
    run->handledParties.insert(leader);
    // The party takes its place before any member comes, also when none can.
    ++run->placesUsed;
    // Members are marked straight in the run's handled set, so PopulateField passes them over when
    // it reaches their nicknames.
    engine::Routine spawn = SpawnPartyAt(leader, std::move(members), GetRandomSpawnPosition(), nullptr, &run->handled, nullptr);
    co_await std::move(spawn);
}

// Works by three reads in turn: the leader's record for the PvP mode, the member list, and one
// batch of records for the members still to come. It never touches placesUsed.
engine::Routine FieldSpawnSystem::PlaceOwnParty(PopulateRun* run) {
    const IPartyManager* party = IPartyManager::Instance();
    if (party == nullptr || !party->IsInParty()) co_return;
    const std::string own = OwnNickname();
    const std::string leader = party->CurrentPartyLeader();
    // A member takes over the leader's PvP mode once: the toggle comes only when the two differ,
    // and the flag keeps later runs from repeating it while it is set. Without a leader record the
    // flag stays unset, so the next run tries again.
    if (own != leader && !PartyLeaderPvPSynced()) {
        std::optional<FieldHeroData> leaderRecord;
        engine::Routine load =
            LoadFieldHeroData(leader, [&leaderRecord](std::optional<FieldHeroData> read) { leaderRecord = std::move(read); });
        co_await std::move(load);
        if (!IsCurrentGeneration(run->generation)) co_return;
        if (leaderRecord) {
            FieldManager* manager = fieldManager.Get();
            if (manager != nullptr && leaderRecord->isPvPModeActive != manager->IsPvPModeActive()) manager->TogglePvPMode();
            SetPartyLeaderPvPSynced(true);
        }
    }
    std::vector<std::string> members;
    engine::Routine query = LoadPartyMembers(leader, [&members](std::vector<std::string> read) { members = std::move(read); });
    co_await std::move(query);
    if (!IsCurrentGeneration(run->generation)) co_return;
    if (!own.empty()) run->handled.insert(own);
    std::vector<std::string> others;
    for (const std::string& member : members) {
        // A member may already be in handled when the priority step placed them as a lone user.
        if (member != own && !run->handled.contains(member)) others.push_back(member);
    }
    if (others.empty()) co_return;

    std::map<std::string, FieldHeroData> records;
    engine::Routine batch = LoadFieldHeroDataBatch(
        others, [&records](std::map<std::string, FieldHeroData> read) { records = std::move(read); });
    co_await std::move(batch);
    if (!IsCurrentGeneration(run->generation)) co_return;
    std::vector<engine::Ref<HeroProcessor>> group;
    if (FieldManager* manager = fieldManager.Get(); manager != nullptr && manager->GetPlayerHero() != nullptr) {
        group.emplace_back(manager->GetPlayerHero());
    }
    // Sends the full list on each call, so the group grows with it: the player alone, then the
    // player and the first member, and so on.
    const auto registerGroup = [&] {
        if (PartyGroupManager* groups = PartyGroupManager::Instance()) groups->CreateOrUpdatePartyGroup(leader, Alive(group), true);
    };
    registerGroup();
    for (const std::string& nickname : others) {
        const auto found = records.find(nickname);
        // A member without a record is not marked in handled, so the user pass can still try them
        // if they are on the field.
        if (found == records.end()) continue;
        engine::Ref<HeroProcessor> spawned;
        engine::Routine spawn = SpawnFieldHero(nickname, false, found->second, std::nullopt, KeepHero(spawned));
        co_await std::move(spawn);
        if (!IsCurrentGeneration(run->generation)) co_return;
        if (spawned) {
            group.push_back(spawned);
            registerGroup();
        }
        run->handled.insert(nickname);
    }
}

// The handled set must not be null; records and spawned may be. A member not found in records is
// spawned with no record given. The group is registered once, after the last member, so a clear
// midway ends the routine before any group is made.
engine::Routine FieldSpawnSystem::SpawnPartyAt(std::string leader, std::vector<std::string> members, engine::Vector3 base,
                                               const std::map<std::string, FieldHeroData>* records,
                                               std::set<std::string>* handled, int* spawned) {
    const std::uint64_t generation = fieldGeneration;
    const std::string own = OwnNickname();
    std::vector<engine::Ref<HeroProcessor>> group;
    for (const std::string& member : members) {
        if (!own.empty() && member == own) {
            handled->insert(member);
            continue;
        }
        if (handled->contains(member)) continue;
        // The leader gets exactly the base position and the others one near it, whatever their
        // order in the list.
        const engine::Vector3 position = member == leader ? base : GetNearbySpawnPosition(base);
        std::optional<FieldHeroData> record;
        if (records != nullptr) {
            if (const auto found = records->find(member); found != records->end()) record = found->second;
        }
        engine::Ref<HeroProcessor> hero;
        engine::Routine spawn = SpawnFieldHero(member, false, std::move(record), position, KeepHero(hero));
        co_await std::move(spawn);
        if (!IsCurrentGeneration(generation)) co_return;
        if (hero) {
            group.push_back(hero);
            if (spawned != nullptr) ++*spawned;
        }
        handled->insert(member);
    }
    const std::vector<HeroProcessor*> heroes = Alive(group);
    PartyGroupManager* groups = PartyGroupManager::Instance();
    if (!heroes.empty() && groups != nullptr) groups->CreateOrUpdatePartyGroup(leader, heroes, false);
}

// Users and parties come first and bots take the rest. For three empty places, a lone user and a
// party of four fill two, and one bot fills the third. Someone joining the player's own party
// fills none.
engine::Routine FieldSpawnSystem::FillEmptySlots(int emptySlotCount) {
    const FieldManager* manager = fieldManager.Get();
    if (manager == nullptr || manager->CurrentField() == nullptr || emptySlotCount <= 0) co_return;
    const std::uint64_t generation = fieldGeneration;
    // Grows with the arrivals: SpawnPartyAt gets it as its handled set, so a party's members are
    // added too and are not drawn again.
    std::set<std::string> present = ListedNicknames();
    std::vector<std::string> candidates;
    for (std::string& nickname : GetFieldUserNicknames()) {
        if (!present.contains(nickname)) candidates.push_back(std::move(nickname));
    }
    Shuffle(candidates);

    int filled = 0;
    for (const std::string& nickname : candidates) {
        if (filled >= emptySlotCount) break;
        if (present.contains(nickname)) continue;  // came with a party meanwhile
        std::optional<FieldHeroData> record;
        engine::Routine load =
            LoadFieldHeroData(nickname, [&record](std::optional<FieldHeroData> read) { record = std::move(read); });
        co_await std::move(load);
        if (!IsCurrentGeneration(generation)) co_return;
        if (!record) continue;
        const std::string leader = RecordPartyLeader(nickname, *record);
        if (leader.empty()) {
            engine::Routine spawn = SpawnFieldHero(nickname, false, std::nullopt, std::nullopt);
            co_await std::move(spawn);
            if (!IsCurrentGeneration(generation)) co_return;
            present.insert(nickname);
            ++filled;
            continue;
        }
        if (IsOwnPartyRecord(nickname, *record)) {
            engine::Routine join = JoinOwnParty(nickname, std::move(record));
            co_await std::move(join);
            if (!IsCurrentGeneration(generation)) co_return;
            present.insert(nickname);
            continue;
        }
        std::vector<std::string> members;
        engine::Routine query = LoadPartyMembers(leader, [&members](std::vector<std::string> read) { members = std::move(read); });
        co_await std::move(query);
        if (!IsCurrentGeneration(generation)) co_return;
        // A party whose members could not be told fills nothing, as one already on the field.
        const bool onField = std::any_of(members.begin(), members.end(),
                                         [&present](const std::string& member) { return present.contains(member); });
        if (members.empty() || onField) continue;
        engine::Routine spawn = SpawnPartyAt(leader, std::move(members), GetRandomSpawnPosition(), nullptr, &present, nullptr);
        co_await std::move(spawn);
        if (!IsCurrentGeneration(generation)) co_return;
        ++filled;
    }

    for (int place = filled; place < emptySlotCount; ++place) {
        IBotSpawnSystem* bots = BotMaker();
        if (bots == nullptr) co_return;
        std::string name;
        // A nickname already present leaves name empty, which keeps the loop going with the next
        // index until a free one turns up or the tries run out.
        for (int j = 0; j < kBotNicknameTries && name.empty(); ++j) {
            std::string tried = bots->GenerateBotNickname(j);
            if (!present.contains(tried)) name = std::move(tried);
        }
        if (name.empty()) {
            engine::Log::Warning("field: no bot nickname free of the field's after {} tries; a place stays empty",
                                 kBotNicknameTries);
            continue;
        }
        engine::Routine spawn = SpawnFieldHero(std::move(name), true, std::nullopt, std::nullopt);
        co_await std::move(spawn);
        if (!IsCurrentGeneration(generation)) co_return;
    }
}

}  // namespace game
