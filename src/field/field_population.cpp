// The spawn system's population of a field: the populate routine of a field entry, the fill of
// further places, and the field's clear.
//
// Parties are not placed here yet: a record that names a party leader is passed over and takes
// no place, and the player's own party is not spawned.
#include <set>
#include <utility>

#include "combat/hero_processor.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "field/field_manager.h"
#include "field/field_spawn_system.h"

namespace game {

void FieldSpawnSystem::SetPrioritySpawnSettings(const std::vector<std::string>& nicknames, bool enabled) {
    prioritySpawnNicknames = nicknames;
    enablePrioritySpawn = enabled;
}

void FieldSpawnSystem::StartSpawningOtherPlayers() {
    if (populateRoutine.IsRunning()) StopRoutine(populateRoutine);
    populateRoutine = StartRoutine(PopulateField());
}

void FieldSpawnSystem::ClearAllOtherPlayerHeroes() {
    if (populateRoutine.IsRunning()) StopRoutine(populateRoutine);
    populateRoutine.Reset();
    ClearOtherHeroes();
}

void FieldSpawnSystem::ClearOtherHeroes() {
    ++fieldGeneration;
    for (const engine::Ref<engine::GameObject>& hero : otherHeroes) {
        if (engine::GameObject* object = hero.Get()) engine::Destroy(object);
    }
    for (const engine::Ref<engine::GameObject>& hero : heroesBeingSpawned) {
        if (engine::GameObject* object = hero.Get()) engine::Destroy(object);
    }
    otherHeroes.clear();
    heroesBeingSpawned.clear();
    spawnStates.clear();
    currentBotCount = 0;
    ClearSkippedUsersCache();
}

engine::Routine FieldSpawnSystem::PopulateField() {
    co_await engine::WaitSeconds(kPopulateStartDelay);
    while (fieldManager && fieldManager->GetPlayerHero() == nullptr) co_await engine::WaitSeconds(kPlayerHeroPollInterval);
    const FieldManager* manager = fieldManager.Get();
    const BattleFieldInfo* field = manager != nullptr ? manager->CurrentField() : nullptr;
    if (field == nullptr) co_return;
    const int cap = field->maxOtherPlayers;

    ClearOtherHeroes();
    const std::uint64_t generation = fieldGeneration;
    const std::string own = OwnNickname();
    int placesUsed = 0;
    std::set<std::string> handled;

    if (enablePrioritySpawn && !prioritySpawnNicknames.empty()) {
        const std::vector<std::string> priority = prioritySpawnNicknames;
        for (const std::string& nickname : priority) {
            if (placesUsed >= cap) break;
            if (nickname.empty() || handled.contains(nickname) || nickname == own) continue;
            engine::Routine place = PlaceSoloUser(nickname, true, &handled, &placesUsed);
            co_await std::move(place);
            if (!IsCurrentGeneration(generation)) co_return;
        }
    }

    std::vector<std::string> users = GetFieldUserNicknames();
    Shuffle(users);
    for (const std::string& nickname : users) {
        if (placesUsed >= cap) break;
        if (handled.contains(nickname)) continue;
        engine::Routine place = PlaceSoloUser(nickname, false, &handled, &placesUsed);
        co_await std::move(place);
        if (!IsCurrentGeneration(generation)) co_return;
    }

    IBotSpawnSystem* bots = BotMaker();
    if (bots == nullptr) co_return;
    for (int i = 0; i < cap - placesUsed; ++i) {
        engine::Routine spawn = SpawnFieldHero(bots->GenerateBotNickname(i), true, std::nullopt, std::nullopt);
        co_await std::move(spawn);
        if (!IsCurrentGeneration(generation) || (bots = BotMaker()) == nullptr) co_return;
    }
}

engine::Routine FieldSpawnSystem::PlaceSoloUser(std::string nickname, bool warnWithoutRecord,
                                                std::set<std::string>* handled, int* placesUsed) {
    const std::uint64_t generation = fieldGeneration;
    std::optional<FieldHeroData> record;
    engine::Routine load = LoadFieldHeroData(nickname, [&record](std::optional<FieldHeroData> read) { record = std::move(read); });
    co_await std::move(load);
    if (!IsCurrentGeneration(generation)) co_return;
    if (!record) {
        if (warnWithoutRecord) engine::Log::Warning("field: {} has no readable field-hero record; it is not spawned", nickname);
        co_return;
    }
    if (!record->partyLeader.empty()) co_return;
    // The spawn reads the record again, as the hero it makes is of that moment.
    engine::Routine spawn = SpawnFieldHero(nickname, false, std::nullopt, std::nullopt);
    co_await std::move(spawn);
    if (!IsCurrentGeneration(generation)) co_return;
    handled->insert(nickname);
    ++*placesUsed;
}

engine::Routine FieldSpawnSystem::FillEmptySlots(int emptySlotCount) {
    const FieldManager* manager = fieldManager.Get();
    if (manager == nullptr || manager->CurrentField() == nullptr || emptySlotCount <= 0) co_return;
    const std::uint64_t generation = fieldGeneration;
    std::set<std::string> present = ListedNicknames();
    std::vector<std::string> candidates;
    for (std::string& nickname : GetFieldUserNicknames()) {
        if (!present.contains(nickname)) candidates.push_back(std::move(nickname));
    }
    Shuffle(candidates);

    int filled = 0;
    for (const std::string& nickname : candidates) {
        if (filled >= emptySlotCount) break;
        std::set<std::string> spawned;
        int places = 0;
        engine::Routine place = PlaceSoloUser(nickname, false, &spawned, &places);
        co_await std::move(place);
        if (!IsCurrentGeneration(generation)) co_return;
        present.insert(spawned.begin(), spawned.end());
        filled += places;
    }

    for (int place = filled; place < emptySlotCount; ++place) {
        IBotSpawnSystem* bots = BotMaker();
        if (bots == nullptr) co_return;
        std::string name;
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
