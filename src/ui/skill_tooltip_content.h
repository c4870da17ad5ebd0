// What the skill tooltip works out before it writes anything: the requirements of learning or
// upgrading a skill (each met or not by the player now), whether the skill can be learned, and
// where the panel goes for a click. Pure functions over what the tooltip reads from the hub.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <string>

#include "engine/vector2.h"
#include "rules/fwd.h"

namespace game {

class LearnableSkill;
class SkillData;

// One line of a level section, as the tooltip will word it.
struct SkillLevelLine {
    enum class Kind : std::uint8_t { PassiveEffect, Type, MPCost, Cooldown, Range, Radius, Effect, StatScaling, LevelEffect };
    // MP cost: Number, PercentMax, PercentCurrent, Comparison, Empty; cool-down: Line, Comparison;
    // effect: Recovery, AreaBuff, SkillEffect.
    enum class Form : std::uint8_t { Plain, Number, PercentMax, PercentCurrent, Comparison, Empty, Line, Recovery, AreaBuff, SkillEffect };
    Kind kind;
    Form form = Form::Plain;
    std::vector<float> args{};        // MP and cool-down: [value] or [previous, new]; range, radius
    std::vector<float> previousArgs{};  // a compared passive effect's previous arguments
    bool magic = false;               // type line: the magic text, else the physical one
    bool compared = false;            // an effect written as an improvement of the previous level
    float value = 0.0f;               // skill effect: the value at the level ...
    float previousValue = 0.0f;       // ... and at the level before
    std::int32_t level = 0;           // recovery and area buff: the levels described
    std::int32_t previousLevel = 0;
    std::string text{};               // stat scaling and level effects
};

// The values of one level (level 2 or more compared with the level before when `compare`). A
// passive with its effect shows only that effect.
[[nodiscard]] std::vector<SkillLevelLine> SkillLevelDetails(const SkillData& skill, std::int32_t level, bool compare);

// What the requirements depend on: the hub and its resource manager may be missing (then gold
// and account level count as not met); the hero's enhance level is none without a hero record.
struct SkillRequirementContext {
    bool hasDataManager = false;
    bool hasResourceManager = false;
    std::int64_t gold = 0;
    std::int32_t accountLevel = 0;
    std::optional<std::int32_t> heroEnhanceLevel;
};

enum class SkillRequirementKind : std::uint8_t { UpgradeCost, MaxLevel, AccountLevel, HeroEnhanceLevel, Gold };

struct SkillRequirementLine {
    SkillRequirementKind kind;
    bool met = true;           // a maximum-level line is always written plain
    std::int64_t value = 0;    // the cost, the maximum level or the required value
};

struct SkillRequirements {
    bool upgradeHeading = false;    // learned: the upgrade heading; otherwise the learn heading
    bool nextLevelSection = false;  // a learned skill below its maximum shows its next level
    std::vector<SkillRequirementLine> lines;
};

// Without an entry a skill stops at level 10, an upgrade costs 500 x level, learning costs 1000
// gold at account level 1.
inline constexpr std::int32_t kDefaultSkillMaxLevel = 10;
inline constexpr std::int64_t kDefaultUpgradeGoldPerLevel = 500;
inline constexpr std::int64_t kDefaultLearnGold = 1000;
inline constexpr std::int32_t kDefaultRequiredAccountLevel = 1;

[[nodiscard]] std::int32_t SkillMaxLevel(const LearnableSkill* learnable);
[[nodiscard]] SkillRequirements SkillRequirementsOf(std::int32_t level, bool learned, const LearnableSkill* learnable,
                                                    const SkillRequirementContext& context);

enum class LearnBlock : std::uint8_t { None, AccountLevel, HeroEnhanceLevel };
// Whether the skill can be learned now, and what stops it.
[[nodiscard]] std::pair<bool, LearnBlock> CanLearnSkill(const LearnableSkill* learnable,
                                                        const SkillRequirementContext& context);

struct SkillTooltipSize {
    float width = 600.0f;
    float height = 800.0f;
    float offsetX = 10.0f;
    float offsetY = 10.0f;
};

// The panel's anchored position (horizontal centre, lower edge) for a click at `local`, in the
// canvas rectangle's local coordinates: kept offsetX inside the sides, and below the click when
// it would pass the top, then not past the bottom.
[[nodiscard]] engine::Vector2 PlaceSkillTooltip(engine::Vector2 local, float canvasWidth, float canvasHeight,
                                                const SkillTooltipSize& size);

}  // namespace game
