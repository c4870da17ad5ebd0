// One catalogue hero's five attributes at every enhancement level: its class template raised by
// its rarity, a growth per level, and four milestone levels that add fixed bonuses. Built once
// per catalogue hero when the catalogue starts and never changed afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/fwd.h"
#include "rules/stats.h"

namespace game {

// Attributes added from one enhancement level up.
class EnhanceMilestone {
public:
    EnhanceMilestone() = default;
    EnhanceMilestone(int requiredEnhanceLevel, int bonusSTR, int bonusDEX, int bonusCON, int bonusINT, int bonusWIS)
        : _requiredEnhanceLevel(requiredEnhanceLevel),
          _bonusSTR(bonusSTR),
          _bonusDEX(bonusDEX),
          _bonusCON(bonusCON),
          _bonusINT(bonusINT),
          _bonusWIS(bonusWIS) {}

    [[nodiscard]] int requiredEnhanceLevel() const { return _requiredEnhanceLevel; }
    [[nodiscard]] int bonusSTR() const { return _bonusSTR; }
    [[nodiscard]] int bonusDEX() const { return _bonusDEX; }
    [[nodiscard]] int bonusCON() const { return _bonusCON; }
    [[nodiscard]] int bonusINT() const { return _bonusINT; }
    [[nodiscard]] int bonusWIS() const { return _bonusWIS; }

    friend bool operator==(const EnhanceMilestone&, const EnhanceMilestone&) = default;

private:
    int _requiredEnhanceLevel = 0;
    int _bonusSTR = 0;
    int _bonusDEX = 0;
    int _bonusCON = 0;
    int _bonusINT = 0;
    int _bonusWIS = 0;
};

class HeroBaseStats {
public:
    // A class's base attributes and growth per enhancement level.
    struct BaseStatTemplate {
        int baseSTR = 0;
        int baseDEX = 0;
        int baseCON = 0;
        int baseINT = 0;
        int baseWIS = 0;
        float strPerEnhance = 0.0f;
        float dexPerEnhance = 0.0f;
        float conPerEnhance = 0.0f;
        float intPerEnhance = 0.0f;
        float wisPerEnhance = 0.0f;
    };

    // A class's bonus at one milestone, before the rarity's milestone multiplier.
    struct MilestoneBonus {
        int bonusSTR = 0;
        int bonusDEX = 0;
        int bonusCON = 0;
        int bonusINT = 0;
        int bonusWIS = 0;
    };

    // Applies the class template raised by the rarity. A class without a template logs an error
    // and leaves every attribute and growth 0, with no milestones.
    HeroBaseStats(int heroId, std::string heroName, HeroClass heroClass, HeroRarity heroRarity, ElementType element);

    // The attributes at this level (level 0 and below: the base attributes).
    [[nodiscard]] Stats CalculateStatsForEnhanceLevel(int enhanceLevel) const;
    // The catalogue combat power at this level.
    [[nodiscard]] std::int64_t CalculateCombatPower(int enhanceLevel) const;

    // The HP/MP multiplier of a rarity (also used by the unit stat model).
    [[nodiscard]] static float GetHPMPMultiplier(HeroRarity rarity);
    // The four enhancement levels at which a rarity's milestones (and the hero's enhancement
    // bonuses) unlock.
    [[nodiscard]] static std::array<int, 4> GetMilestoneLevels(HeroRarity rarity);
    // The class's template, or null for a value outside the nine classes.
    [[nodiscard]] static const BaseStatTemplate* GetClassTemplate(HeroClass heroClass);
    // The class's four milestone bonuses, or null for a value outside the nine classes.
    [[nodiscard]] static const std::array<MilestoneBonus, 4>* GetMilestoneBonuses(HeroClass heroClass);

    [[nodiscard]] int heroId() const { return _heroId; }
    [[nodiscard]] const std::string& heroName() const { return _heroName; }
    [[nodiscard]] HeroClass heroClass() const { return _heroClass; }
    [[nodiscard]] HeroRarity heroRarity() const { return _heroRarity; }
    [[nodiscard]] ElementType heroElement() const { return _element; }
    [[nodiscard]] int baseSTR() const { return _baseSTR; }
    [[nodiscard]] int baseDEX() const { return _baseDEX; }
    [[nodiscard]] int baseCON() const { return _baseCON; }
    [[nodiscard]] int baseINT() const { return _baseINT; }
    [[nodiscard]] int baseWIS() const { return _baseWIS; }
    [[nodiscard]] float strPerEnhance() const { return _strPerEnhance; }
    [[nodiscard]] float dexPerEnhance() const { return _dexPerEnhance; }
    [[nodiscard]] float conPerEnhance() const { return _conPerEnhance; }
    [[nodiscard]] float intPerEnhance() const { return _intPerEnhance; }
    [[nodiscard]] float wisPerEnhance() const { return _wisPerEnhance; }
    // In level order; empty when the class has no template.
    [[nodiscard]] const std::vector<EnhanceMilestone>& enhanceMilestones() const { return _enhanceMilestones; }

private:
    void ApplyClassTemplate();
    void BuildMilestones();

    int _heroId;
    std::string _heroName;
    HeroClass _heroClass;
    HeroRarity _heroRarity;
    ElementType _element;
    int _baseSTR = 0;
    int _baseDEX = 0;
    int _baseCON = 0;
    int _baseINT = 0;
    int _baseWIS = 0;
    float _strPerEnhance = 0.0f;
    float _dexPerEnhance = 0.0f;
    float _conPerEnhance = 0.0f;
    float _intPerEnhance = 0.0f;
    float _wisPerEnhance = 0.0f;
    std::vector<EnhanceMilestone> _enhanceMilestones;
};

}  // namespace game
