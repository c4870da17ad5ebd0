// The spawn system's reading of published records: the batch and single reads, the party
// member query, and the hero record another player's hero is built with.
#include <algorithm>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/task.h"
#include "engine/time.h"
#include "field/field_spawn_system.h"
#include "persistence/field_hero_codec.h"
#include "persistence/item_manager.h"
#include "persistence/party_service.h"
#include "platform/database/database_client.h"
#include "rules/game_constants.h"
#include "rules/hero_manager.h"
#include "rules/hero_skill_data.h"
#include "rules/item_data.h"

namespace game {

namespace {

using platform::database::Snapshot;

// Reads that failed are looked at, so that their errors are not reported as unobserved.
template <typename T>
void Observe(const engine::Task<T>& task) {
    if (task.IsFaulted()) (void)task.ErrorMessage();
}

}  // namespace

engine::Routine FieldSpawnSystem::LoadFieldHeroDataBatch(std::vector<std::string> nicknames, BatchCallback callback) {
    std::map<std::string, FieldHeroData> records;
    auto* database = engine::Service<platform::database::DatabaseClient>::Find();
    if (nicknames.empty() || database == nullptr) {
        if (callback) callback(std::move(records));
        co_return;
    }
    // Every read is issued before the one wait; each path is the nickname as one key, so a
    // nickname that is not one reads nothing.
    const platform::database::Reference root = database->RootReference();
    std::vector<engine::Task<Snapshot>> reads;
    reads.reserve(nicknames.size());
    for (const std::string& nickname : nicknames) reads.push_back(FieldHeroCodec::RecordOf(root, nickname).GetValue());
    const auto allDone = [&reads] {
        return std::all_of(reads.begin(), reads.end(), [](const engine::Task<Snapshot>& read) { return read.IsCompleted(); });
    };
    co_await engine::WaitUntil(allDone);
    for (std::size_t i = 0; i < reads.size(); ++i) {
        Observe(reads[i]);
        if (!reads[i].IsCompletedSuccessfully()) continue;
        try {
            if (std::optional<FieldHeroData> record = ParseFieldHeroData(reads[i].Result())) {
                records.insert_or_assign(nicknames[i], std::move(*record));
            }
        } catch (const FieldHeroRecordError&) {
            // An unreadable record is left out, like an absent one.
        }
    }
    if (callback) callback(std::move(records));
}

engine::Routine FieldSpawnSystem::LoadFieldHeroData(std::string nickname, RecordCallback callback) {
    std::map<std::string, FieldHeroData> records;
    engine::Routine batch = LoadFieldHeroDataBatch(
        {nickname}, [&records](std::map<std::string, FieldHeroData> read) { records = std::move(read); });
    co_await std::move(batch);
    std::optional<FieldHeroData> record;
    if (const auto it = records.find(nickname); it != records.end()) record = std::move(it->second);
    if (callback) callback(std::move(record));
}

engine::Routine FieldSpawnSystem::LoadPartyMembers(std::string leaderNickname, MembersCallback callback) {
    std::vector<std::string> members;
    if (IPartyManager* party = IPartyManager::Instance()) {
        // The query completes on the main thread, from the frame pump; one that never answers
        // ends the wait after its time with an empty list.
        engine::Task<std::vector<std::string>> query = party->GetPartyMembers(leaderNickname);
        const float deadline = engine::Time::time() + kPartyMembersTimeout;
        const auto answeredOrLate = [&query, deadline] { return query.IsCompleted() || engine::Time::time() >= deadline; };
        co_await engine::WaitUntil(answeredOrLate);
        Observe(query);
        if (query.IsCompletedSuccessfully()) {
            members = query.Result();
        } else if (!query.IsCompleted()) {
            engine::Log::Warning("field: the members of {}'s party did not come within {} s; the party counts as empty",
                                 leaderNickname, kPartyMembersTimeout);
        }
    }
    if (callback) callback(std::move(members));
}

std::optional<FieldHeroData> FieldSpawnSystem::ParseFieldHeroData(const Snapshot& snapshot) {
    return FieldHeroCodec::Read(snapshot);
}

std::map<std::int32_t, std::int32_t> FieldSpawnSystem::ConvertSkillLevels(const std::map<std::int32_t, std::int32_t>* levels) {
    return levels != nullptr ? *levels : std::map<std::int32_t, std::int32_t>{};
}

HeroData FieldSpawnSystem::CreateHeroDataFromFieldData(const FieldHeroData& record) {
    HeroData hero;
    hero.heroUniqueId = record.heroUniqueId;
    hero.isLocked = false;
    // A record is another player's word: what it holds is held to what that player could have.
    hero.enhanceLevel = std::clamp(record.enhanceLevel, 0, GameConstants::Hero::MAX_ENHANCE_LEVEL);
    hero.isSealed = record.isSealed;

    const ItemManager* items = ItemManager::Instance();
    for (const auto& [slot, equipment] : record.equipment) {
        const ItemData* item = items != nullptr ? items->GetItemData(equipment.itemUniqueId) : nullptr;
        if (item == nullptr) continue;
        hero.equipments[slot] = EquipmentData{equipment.itemUniqueId,
                                              std::clamp(equipment.enhanceLevel, 0, std::max(item->maxEnhanceLevel, 0))};
    }

    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* kind = catalogue != nullptr ? catalogue->GetHeroData(record.heroUniqueId) : nullptr;
    const HeroSkillData* table = kind != nullptr ? kind->SkillData() : nullptr;
    const auto learnable = [table](std::int32_t skillId) {
        return table != nullptr ? table->GetLearnableSkill(static_cast<SkillId>(skillId)) : nullptr;
    };
    for (const auto& [skillId, level] : ConvertSkillLevels(&record.skills)) {
        if (const LearnableSkill* entry = learnable(skillId)) {
            hero.skills[skillId] = std::clamp(level, 1, std::max(entry->maxSkillLevel, 1));
        }
    }
    hero.lastHP = 1.0f;
    hero.lastMP = 1.0f;
    if (!record.skillAutoUse.empty()) {
        for (const auto& [skillId, autoUse] : record.skillAutoUse) {
            if (learnable(skillId) != nullptr) hero.skillAutoUse[skillId] = autoUse;
        }
    } else {
        for (const auto& [skillId, level] : hero.skills) hero.skillAutoUse[skillId] = true;
    }
    return hero;
}

}  // namespace game
