// Passive skills: shared effects, authored as content, that raise a hero's combat stats while
// it has learned the skill. Applied to a freshly built UnitStats at the learned level, in the
// order of the hero's skills, so a percentage bonus scales whatever was added before it. Every
// tuning number is a field of the effect; `L` below is the skill level minus 1.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "rules/fwd.h"
#include "rules/localized_text.h"

namespace game {

class PassiveSkill {
public:
    // A number of the description, in its type.
    using DescriptionArgument = std::variant<int, float>;

    // Shown for a level of 0 or below by every passive.
    static constexpr LocalizedText kNotLearnedText = {"미습득", "Not learned", "未習得"};

    virtual ~PassiveSkill() = default;

    // Changes `stats` by the effect at the level; nothing at level 0 or below.
    virtual void ApplyEffect(UnitStats& stats, int skillLevel) const = 0;
    // The tooltip line at the level in the current display language.
    [[nodiscard]] virtual std::string GetEffectDescription(int skillLevel) const;
    // The line of the level after `currentLevel` (level 1 when not learned).
    [[nodiscard]] std::string GetNextLevelDescription(int currentLevel) const;

    // The numbers the line shows at a level of 1 or more, in the line's order: the undivided
    // percent values (12 for 12 %) and whole amounts.
    [[nodiscard]] virtual std::vector<DescriptionArgument> GetDescriptionArguments(int skillLevel) const = 0;

protected:
    PassiveSkill() = default;
    PassiveSkill(const PassiveSkill&) = default;
    PassiveSkill& operator=(const PassiveSkill&) = default;

    // The line's format per language, filled with GetDescriptionArguments in order.
    [[nodiscard]] virtual const LocalizedText& DescriptionFormat() const = 0;
};

// Attack speed and critical damage, in percent.
class PassiveAssassinsInstinct final : public PassiveSkill {
public:
    float baseAttackSpeed = 10.0f;
    float attackSpeedPerLevel = 2.0f;
    float baseCriticalDamage = 15.0f;
    float criticalDamagePerLevel = 3.0f;

    void ApplyEffect(UnitStats& stats, int skillLevel) const override;
    [[nodiscard]] std::vector<DescriptionArgument> GetDescriptionArguments(int skillLevel) const override;

protected:
    [[nodiscard]] const LocalizedText& DescriptionFormat() const override;
};

// Physical attack in percent of itself, and armour penetration in percent.
class PassiveAvatarOfDestruction final : public PassiveSkill {
public:
    float basePhysicalAttackBonus = 12.0f;
    float physicalAttackPerLevel = 2.5f;
    float basePenetrationRate = 10.0f;
    float penetrationRatePerLevel = 2.0f;

    void ApplyEffect(UnitStats& stats, int skillLevel) const override;
    [[nodiscard]] std::vector<DescriptionArgument> GetDescriptionArguments(int skillLevel) const override;

protected:
    [[nodiscard]] const LocalizedText& DescriptionFormat() const override;
};

// Magical attack in percent of itself, and magic resistance points.
class PassiveDeathsEmbrace final : public PassiveSkill {
public:
    float baseMagicAttackBonus = 10.0f;
    float magicAttackPerLevel = 3.0f;
    int baseMagicResistance = 10;
    int magicResistancePerLevel = 1;

    void ApplyEffect(UnitStats& stats, int skillLevel) const override;
    [[nodiscard]] std::vector<DescriptionArgument> GetDescriptionArguments(int skillLevel) const override;

protected:
    [[nodiscard]] const LocalizedText& DescriptionFormat() const override;
};

// A lower armour class, and resistance points against the four elements (not None).
class PassiveDivineProtection final : public PassiveSkill {
public:
    int baseDefenseBonus = 3;
    int defensePerLevel = 1;
    int baseElementalResistance = 10;
    int elementalResistancePerLevel = 2;

    void ApplyEffect(UnitStats& stats, int skillLevel) const override;
    [[nodiscard]] std::vector<DescriptionArgument> GetDescriptionArguments(int skillLevel) const override;

protected:
    [[nodiscard]] const LocalizedText& DescriptionFormat() const override;
};

// Critical chance and critical damage, in percent.
class PassiveHeadshot final : public PassiveSkill {
public:
    float baseCriticalChance = 5.0f;
    float criticalChancePerLevel = 2.0f;
    float baseCriticalDamage = 10.0f;
    float criticalDamagePerLevel = 5.0f;

    void ApplyEffect(UnitStats& stats, int skillLevel) const override;
    [[nodiscard]] std::vector<DescriptionArgument> GetDescriptionArguments(int skillLevel) const override;

protected:
    [[nodiscard]] const LocalizedText& DescriptionFormat() const override;
};

// A lower armour class (the growth floored), and maximum HP in percent of itself.
class PassiveToughBody final : public PassiveSkill {
public:
    int baseDefenseBonus = 1;
    float defensePerLevel = 0.5f;
    float baseHPBonus = 5.0f;
    float hpPerLevel = 2.0f;

    void ApplyEffect(UnitStats& stats, int skillLevel) const override;
    [[nodiscard]] std::vector<DescriptionArgument> GetDescriptionArguments(int skillLevel) const override;

protected:
    [[nodiscard]] const LocalizedText& DescriptionFormat() const override;

private:
    [[nodiscard]] int DefenseBonus(int skillLevel) const;
};

// Maximum MP in percent of itself.
class PassiveWisdomPower final : public PassiveSkill {
public:
    float baseMaxMPBonus = 1.0f;
    float maxMPPerLevel = 1.0f;

    void ApplyEffect(UnitStats& stats, int skillLevel) const override;
    [[nodiscard]] std::vector<DescriptionArgument> GetDescriptionArguments(int skillLevel) const override;

protected:
    [[nodiscard]] const LocalizedText& DescriptionFormat() const override;
};

}  // namespace game
