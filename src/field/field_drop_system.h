// The kill reward of the field: a component on the field manager's object. Each kill the local
// team earns is rolled on the current field's drop table: gold (scaled by the kill's rate and
// the account level) to the player's resources, each drop entry rolled on its own into the
// inventory (or sold at once when marked for automatic sale), a pouch on the ground for each
// item won, and the gold and items counted by the gold-rate meter and the idle mode.
//
// Every roll re-seeds the world's shared generator from the kill's place, the number of kills
// rolled on this table and the time since start, so the rest of the game draws from that
// sequence until the next kill.
//
// After each rewarded kill (one that found a table) the class-wide OnKillRewarded carries what
// it paid: the field's run summary and tests read it. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/field_services.h"
#include "engine/class_event.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/vector3.h"
#include "field/battle_field_info.h"
#include "rules/fwd.h"

namespace game {

// What became of one item a kill won.
enum class KillRewardItemOutcome : std::int32_t {
    Kept = 0,         // into the inventory, with its pouch
    SoldAtOnce = 1,   // marked for automatic sale: sold, still pouched and counted
    RefusedFull = 2,  // the inventory was full (or gone): nothing given, no pouch
};

struct KillRewardItem {
    std::int32_t itemUniqueId = 0;
    ItemRarity rarity = ItemRarity::Normal;  // the catalogue's (Normal for an unknown item)
    KillRewardItemOutcome outcome = KillRewardItemOutcome::Kept;
};

// One rewarded kill.
struct KillReward {
    engine::Vector3 position;
    float dropRate = 1.0f;
    std::int64_t gold = 0;  // after the rate and the level bonus; 0 when none was paid
    std::vector<KillRewardItem> items;  // every entry that dropped, in table order
};

class FieldDropSystem : public engine::Component, public IFieldDropSystem {
    struct KillRewardedTag;
    using KillRewardedEvent = engine::ClassEvent<KillRewardedTag, const KillReward&>;

public:
    // The source label of the acquisitions of monster drops.
    static constexpr const char* kMonsterDropSource = "monster_drop";
    static constexpr std::int32_t kRollCounterFactor = 7919;
    static constexpr float kTimeTermScale = 10000.0f;

    FieldDropSystem() = default;

    // Raised after every kill that found a drop table, once its gold and items are given.
    static engine::Listenable<const KillReward&>& OnKillRewarded() { return KillRewardedEvent::Get(); }

    // Remembers the field manager and restarts the roll counter.
    void Initialize(ICombatFieldManager& manager);
    // The current field's table (none logs an error: kills then pay nothing); restarts the roll
    // counter.
    void SetFieldDropData(FieldDropDataRef dropData);
    [[nodiscard]] const FieldDropDataRef& CurrentDropData() const { return dropData_; }
    [[nodiscard]] std::int32_t RollCounter() const { return rollCounter_; }

    void ProcessMonsterDropWithRate(const engine::Vector3& position, float dropRate) override;

    // A pooled pouch of the rarity at the place's x and z, at the template's own height and
    // rotation; a warning without a template, an error without a pool.
    void SpawnItemPouch(const engine::Vector3& position, ItemRarity rarity);

    // --- The gold of a kill, in steps. ---
    // The roll at the kill's rate: rolled × dropRate in single precision, cut toward zero.
    [[nodiscard]] static std::int32_t GoldAtRate(std::int32_t rolled, float dropRate);
    // The account level's bonus: gold × (level / 100 + 1) in single precision, cut toward zero.
    [[nodiscard]] static std::int32_t GoldWithLevelBonus(std::int32_t gold, std::int32_t level);

    // --- The re-seed, in parts. ---
    // The bits of each coordinate's float (both zeros give 0): x ^ (y << 2) ^ (z >> 2), the
    // shift left wrapping in 32 bits, the shift right arithmetic.
    [[nodiscard]] static std::int32_t PositionHash(const engine::Vector3& position);
    // seconds × 10000 in single precision, truncated in 64 bits; its low 32 bits, so that it
    // stays varied however long the game runs.
    [[nodiscard]] static std::int32_t TimeTerm(float secondsSinceStart);
    [[nodiscard]] static std::uint32_t RewardSeed(const engine::Vector3& position, std::int32_t rollCounter,
                                                  float secondsSinceStart);

private:
    engine::Ref<ICombatFieldManager> manager_;  // the component it lives beside
    FieldDropDataRef dropData_;
    std::int32_t rollCounter_ = 0;
};

}  // namespace game
