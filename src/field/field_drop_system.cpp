// The kill reward: gold, drops, pouches and the counters that watch them.
#include "field/field_drop_system.h"

#include <bit>
#include <cstdint>
#include <cmath>
#include <utility>

#include "combat/auto_object_pool_manager.h"
#include "engine/log.h"
#include "engine/mathf.h"
#include "engine/random.h"
#include "engine/service.h"
#include "engine/time.h"
#include "engine/world.h"
#include "field/gold_rate_tracker.h"
#include "field/idle_mode_rewards.h"
#include "persistence/auto_sell_manager.h"
#include "persistence/data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/profile_manager.h"
#include "persistence/resource_manager.h"
#include "rules/enum_names.h"
#include "rules/item_data.h"

namespace game {

namespace {

// The bits of a coordinate's float; both zeros give 0.
std::int32_t CoordinateHash(float value) {
    // Negative zero compares equal to 0.0f but carries a sign bit, so without this test a kill at
    // x = -0.0 would hash, and so seed, differently from one at x = 0.0.
    if (value == 0.0f) return 0;
    return std::bit_cast<std::int32_t>(value);
}

// The account level that scales gold: the profile's, or none without a hub or profile.
bool TryAccountLevel(std::int32_t& level) {
    DataManager* hub = DataManager::Instance();
    // On false `level` keeps what the caller put there, so the result has to be tested before the
    // level is used.
    if (hub == nullptr || hub->ProfileManager() == nullptr) return false;
    level = hub->ProfileManager()->Level();
    return true;
}

// Whether the item is marked for automatic sale (so AddItem sells it at once).
bool IsMarkedForSale(std::int32_t itemUniqueId) {
    DataManager* hub = DataManager::Instance();
    AutoSellManager* autoSell = hub != nullptr ? hub->AutoSellManager() : nullptr;
    return autoSell != nullptr && autoSell->IsAutoSellEnabled(itemUniqueId);
}

}  // namespace

void FieldDropSystem::Initialize(ICombatFieldManager& manager) {
    manager_ = &manager;
    rollCounter_ = 0;
}

void FieldDropSystem::SetFieldDropData(FieldDropDataRef dropData) {
    dropData_ = std::move(dropData);
    // The counter belongs to one table: the first kill after a table change is rolled with counter
    // 1.
    rollCounter_ = 0;
    if (dropData_ == nullptr) engine::Log::Error("field drops: the field has no drop table; its kills pay nothing");
}

std::int32_t FieldDropSystem::GoldAtRate(std::int32_t rolled, float dropRate) {
    // A roll of 15 at rate 0.5 is 7.5 and pays 7. A roll of 1 at the same rate is cut to 0, and
    // the caller then skips the whole gold step.
    return engine::Mathf::TruncToInt(static_cast<float>(rolled) * dropRate);
}

std::int32_t FieldDropSystem::GoldWithLevelBonus(std::int32_t gold, std::int32_t level) {
    // The level is made a float before the division; in integers the bonus would vanish below
    // level 100. At level 25 the factor is 1.25, so 10 gold becomes 12.5 and pays 12.
    const float bonus = static_cast<float>(level) / 100.0f + 1.0f;
    return engine::Mathf::TruncToInt(static_cast<float>(gold) * bonus);
}

std::int32_t FieldDropSystem::PositionHash(const engine::Vector3& position) {
    // x and y are unsigned so that the shift of y drops its high bits without signed overflow,
    // while z stays signed so that its shift copies the sign bit. The shifts also tell the axes
    // apart: 1.0f has the bits 0x3F800000, which give 0x3F800000 on x, 0xFE000000 on y and
    // 0x0FE00000 on z.
    const auto x = static_cast<std::uint32_t>(CoordinateHash(position.x));
    const auto y = static_cast<std::uint32_t>(CoordinateHash(position.y));
    const std::int32_t z = CoordinateHash(position.z);
    return static_cast<std::int32_t>(x ^ (y << 2) ^ static_cast<std::uint32_t>(z >> 2));
}

std::int32_t FieldDropSystem::TimeTerm(float secondsSinceStart) {
    const float scaled = secondsSinceStart * kTimeTermScale;
    // At 300000 seconds the product is 3000000000, beyond the 32-bit signed range. Truncating in
    // 64 bits keeps it whole, and the casts below then wrap it to -1294967296.
    const std::int64_t term = engine::Mathf::TruncToInt64(static_cast<double>(scaled));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(term)));
}

std::uint32_t FieldDropSystem::RewardSeed(const engine::Vector3& position, std::int32_t rollCounter,
                                          float secondsSinceStart) {
    const auto hash = static_cast<std::uint32_t>(PositionHash(position));
    // Unsigned arithmetic lets the product wrap on a long run. Two kills at the same place and
    // clock reading still get different seeds: counters 1 and 2 contribute 7919 and 15838.
    const std::uint32_t rolls = static_cast<std::uint32_t>(rollCounter) * static_cast<std::uint32_t>(kRollCounterFactor);
    const auto time = static_cast<std::uint32_t>(TimeTerm(secondsSinceStart));
    return hash ^ rolls ^ time;
}

// Pays one kill in a fixed order: seed, gold, items, event. The gold draw comes before the item
// draws, and each entry takes its draw before anything can skip it, so reordering these steps
// changes what a given seed pays.
void FieldDropSystem::ProcessMonsterDropWithRate(const engine::Vector3& position, float dropRate) {
    if (dropData_ == nullptr) return;
    // Held for the call: a handler below may change the field's table.
    const FieldDropDataRef table = dropData_;
    // Raised before the seed is made, and only for a kill that found a table, so a kill without
    // one leaves the sequence as it was.
    ++rollCounter_;
    engine::Random& random = world().random();
    random.InitState(RewardSeed(position, rollCounter_, engine::Time::realtimeSinceStartup()));

    KillReward reward;
    reward.position = position;
    reward.dropRate = dropRate;

    // Gold: both ends of the range included.
    const std::int32_t upper = table->maxGold < INT32_MAX ? table->maxGold + 1 : INT32_MAX;
    // The generator leaves the upper bound out, hence the added 1: a table of 5 to 10 asks for
    // Range(5, 11). A maximum of INT32_MAX is passed as it is, because adding 1 would overflow.
    const std::int32_t rolled = random.Range(table->minGold, upper);
    std::int32_t gold = GoldAtRate(rolled, dropRate);
    // Gold cut to 0 touches neither the resources nor the counters, and reward.gold stays 0; the
    // items are rolled all the same.
    if (gold > 0) {
        std::int32_t level = 0;
        if (TryAccountLevel(level) && level > 0) gold = GoldWithLevelBonus(gold, level);
        DataManager* hub = DataManager::Instance();
        if (hub != nullptr && hub->ResourceManager() != nullptr) (void)hub->ResourceManager()->AddGold(gold);
        if (GoldRateTracker* tracker = GoldRateTracker::Instance()) tracker->AddGoldFromMonster(gold);
        IIdleModeRewards* idle = IIdleModeRewards::Instance();
        if (idle != nullptr && idle->IsIdleModeActive()) idle->AddGoldReward(gold);
        reward.gold = gold;
    }

    // Items: each entry on its own, in table order.
    for (const FieldDropItem& entry : table->dropItems) {
        const float draw = random.value();
        // The kill's rate scales the chance, not the draw: a chance of 0.2 at rate 2 wins with a
        // draw of 0.35 and misses with 0.45.
        if (draw > entry.dropChance * dropRate) continue;
        ItemManager* items = ItemManager::Instance();
        if (items == nullptr) continue;
        const ItemData* data = items->GetItemData(entry.itemUniqueId);
        KillRewardItem won;
        won.itemUniqueId = entry.itemUniqueId;
        if (data != nullptr) won.rarity = data->rarity;
        // AddItem's result tells only whether the item was taken, so the sale mark is read
        // beforehand to tell a sold item from a kept one.
        const bool soldAtOnce = IsMarkedForSale(entry.itemUniqueId);
        // A refused item that has catalogue data is reported as RefusedFull; one without data is
        // left out of the reward. Either way the loop goes on, so the later entries still get
        // their draws.
        if (!items->AddItem(entry.itemUniqueId, kMonsterDropSource)) {
            if (data == nullptr) continue;  // not in the catalogue: nothing was won
            won.outcome = KillRewardItemOutcome::RefusedFull;
            reward.items.push_back(won);
            continue;
        }
        won.outcome = soldAtOnce ? KillRewardItemOutcome::SoldAtOnce : KillRewardItemOutcome::Kept;
        reward.items.push_back(won);
        // The pouch and the idle count both need the catalogue's rarity, so an item taken without
        // catalogue data is reported in the reward but gets neither.
        if (data == nullptr) continue;
        SpawnItemPouch(position, data->rarity);
        IIdleModeRewards* idle = IIdleModeRewards::Instance();
        if (idle != nullptr && idle->IsIdleModeActive()) idle->AddItemReward(data->rarity, 1);
    }

    // Raised even when the kill paid nothing. The reward is a local passed by reference, so a
    // listener that wants it later must copy it.
    KillRewardedEvent::Get(world()).Raise(reward);
}

void FieldDropSystem::SpawnItemPouch(const engine::Vector3& position, ItemRarity rarity) {
    ItemManager* items = ItemManager::Instance();
    // A missing item manager ends in the same warning as a missing template.
    engine::TemplateRef pouch = items != nullptr ? items->GetItemPouchPrefab(static_cast<int>(rarity)) : nullptr;
    if (pouch == nullptr) {
        engine::Log::Warning("field drops: no pouch template for a {} item", ToString(rarity));
        return;
    }
    AutoObjectPoolManager* pool = engine::Service<AutoObjectPoolManager>::FindInScenes();
    if (pool == nullptr) {
        engine::Log::Error("field drops: there is no object pool for the item pouch");
        return;
    }
    const engine::TemplateNode& root = pouch->root();
    (void)pool->Spawn(pouch, engine::Vector3(position.x, root.position.y, position.z), root.rotation);
}

}  // namespace game
