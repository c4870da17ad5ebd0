// Hero kinds: display names, attributes by enhancement level and default behaviour.
#include "rules/hero_info.h"

#include "engine/log.h"
#include "platform/localization.h"
#include "rules/localized_text.h"

namespace game {

// An empty translation falls back to displayName. The result refers to a member, so it must not
// outlive this HeroInfo.
const std::string& HeroInfo::DisplayName() const {
    switch (DisplayLanguage()) {
        case platform::TextLanguage::English:
            if (!displayNameEn.empty()) return displayNameEn;
            break;
        case platform::TextLanguage::Japanese:
            if (!displayNameJp.empty()) return displayNameJp;
            break;
        case platform::TextLanguage::Default: break;
    }
    return displayName;
}

Stats HeroInfo::GetStatsAtEnhanceLevel(int enhanceLevel) const {
    // Holds until InitializeRuntimeStats has run, so callers asking earlier get an error log and
    // default Stats instead of a failure.
    if (!baseStats) {
        engine::Log::Error("hero '{}' has no base stats; using 10 for every attribute", displayName);
        return Stats();
    }
    return baseStats->CalculateStatsForEnhanceLevel(enhanceLevel);
}

void HeroInfo::InitializeRuntimeStats() {
    // Copies the identity fields as they are now; changing class or rarity later has no effect on
    // the stats until this runs again.
    baseStats.emplace(heroUniqueId, displayName, heroClass, heroRarity, heroElement);
    // A behaviour that is already set is kept; only a missing one gets the class's default range,
    // such as 10 for a Hunter.
    if (!combatBehavior) combatBehavior = HeroCombatBehavior{DefaultAttackRange(heroClass)};
}

float HeroInfo::DefaultAttackRange(game::HeroClass heroClass) {
    switch (heroClass) {
        case game::HeroClass::Assassin:
        case game::HeroClass::Rogue:
        case game::HeroClass::Warrior: return 4.0f;
        case game::HeroClass::Hunter: return 10.0f;
        case game::HeroClass::Mage:
        case game::HeroClass::Necro: return 8.0f;
        case game::HeroClass::Priest: return 7.0f;
        default: return HeroCombatBehavior::kDefaultAttackRange;  // Barbarian, Paladin and any other
    }
}

}  // namespace game
