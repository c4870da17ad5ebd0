// The skill enumerations. Skill ids are stored in the user record as integers, so no value is
// ever renumbered; there is no skill id 0. Stored data can hold a number outside an
// enumeration; the skill rules take it as it is and use their fallback for it.
#pragma once

#include <cstdint>

namespace game {

enum class SkillId : std::int32_t {
    HPRecovery = 1,
    MPRecovery = 2,
    PowerShot = 3,
    Headshot = 4,
    Strike = 5,
    ToughBody = 6,
    JudgementRay = 7,
    WisdomPower = 8,
    BlessingOfLife = 9,
    ToxicCloud = 10,
    AssassinsInstinct = 11,
    SmokeScreen = 12,
    CurseOfWeakness = 13,
    DeathsEmbrace = 14,
    DivinePunishment = 15,
    DivineProtection = 16,
    MeteorFall = 17,
    AvatarOfDestruction = 18,
    Meteor = 19,
};
inline constexpr int kSkillIdCount = 19;

// A passive skill is never cast: its passive effect changes the learner's stats.
enum class SkillType : std::int32_t { Active = 0, Passive = 1 };

// Self: cast on the caster; Enemy: needs the caster's current enemy within range.
enum class SkillTargetType : std::int32_t { Self = 0, Enemy = 1 };

// Which attack resolution a damage skill uses.
enum class SkillDamageType : std::int32_t { Physical = 0, Magic = 1 };

// How a skill's MP cost is read: MP, or percent of the caster's maximum or current MP.
enum class MPCostType : std::int32_t { Fixed = 0, PercentageMax = 1, PercentageCurrent = 2 };

// How a per-level number applies: a percentage of the value, or an absolute amount.
enum class ReductionType : std::int32_t { Percentage = 0, Absolute = 1 };

// How a skill's value is applied: percent of a maximum, a multiplier of an attack, a buff value.
enum class SkillValueType : std::int32_t { PercentageMax = 0, Multiplier = 1, BuffValue = 2 };

// One of the five attributes of a caster, or none.
enum class StatType : std::int32_t { None = 0, STR = 1, DEX = 2, CON = 3, INT = 4, WIS = 5 };

// Where a skill's sound plays.
enum class SoundPlayPosition : std::int32_t { Caster = 0, Target = 1, Impact = 2 };

// The extra per-level numbers of a skill, each read by the effect that needs it.
enum class SkillLevelEffectType : std::int32_t {
    None = 0,
    StunDuration = 1,      // seconds of stun
    DotDuration = 2,       // seconds of damage over time
    DotDamagePerTick = 3,  // percent of the hit's damage per tick
    BuffDuration = 4,      // seconds of an area buff
    DebuffDuration = 5,    // seconds of a debuff
    MultiHitCount = 6,     // hits of a single-target skill
    DefenseReduction = 7,  // value of the defence-reduction debuff
    DotTickInterval = 8,   // seconds between damage ticks
};

// What must hold before a skill may be used.
enum class ConditionType : std::int32_t {
    None = 0,
    HPBelow = 1,
    HPAbove = 2,
    MPBelow = 3,
    MPAbove = 4,
    EnemyCount = 5,
    BuffNotActive = 6,
    DebuffActive = 7,
    CooldownReady = 8,
};

// The buff an area-buff skill gives.
enum class BuffType : std::int32_t { Evasion = 0 };

class SkillData;
class SkillLevelEffect;
class SkillActivationCondition;
class SkillInstance;
class ISkillCaster;
class PassiveSkill;
class SkillTextUtility;

}  // namespace game
