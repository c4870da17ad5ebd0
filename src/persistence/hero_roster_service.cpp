// Slot purchases, skill learning and the prices the hero screen shows.
#include "persistence/hero_roster_service.h"

#include "engine/log.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/hero_data_manager.h"
#include "persistence/heroes_codec.h"
#include "persistence/resource_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/hero_rarity_rules.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_types.h"
#include "rules/stepped_price.h"

namespace game {

namespace {

// Accepts a null hero, so the price functions below can pass on whatever the screen has selected.
// Null also stands for a missing catalogue, and those functions then answer 0.
const HeroInfo* KindOf(const HeroData* hero) {
    if (hero == nullptr) return nullptr;
    const HeroManager* catalogue = HeroManager::Instance();
    return catalogue != nullptr ? catalogue->GetHeroData(hero->heroUniqueId) : nullptr;
}
}  // namespace

int HeroRosterService::GetCurrentMaxHeroCount(const HeroDataManager* heroManager) {
    // The initial slot count stands in when there is no manager or no loaded record.
    return heroManager != nullptr && heroManager->UserDataRecord() ? heroManager->UserDataRecord()->heroSlotCount
                                                                   : INITIAL_HERO_SLOTS;
}

bool HeroRosterService::CanExpandSlot(const HeroDataManager* heroManager) {
    if (heroManager == nullptr) return false;
    // The comparison is strict, so the last purchase goes from one below the maximum to the
    // maximum, and the next is refused.
    return !heroManager->UserDataRecord() || heroManager->UserDataRecord()->heroSlotCount < MAX_HERO_SLOTS;
}

std::int64_t HeroRosterService::CalculateSlotExpandCost(int slotCount) {
    static constexpr PriceBand kBands[] = {{0, 1.5f}, {10, 1.8f}, {30, 1.4f}, {50, 1.2f}, {70, 1.1f}};
    // The price depends on how many slots were added to the initial ones, not on the total: the
    // first purchase passes 0, and a player with four extra slots passes 4.
    return SteppedPrice(kBaseExpansionCost, slotCount - INITIAL_HERO_SLOTS, kExpansionCostCap, kBands);
}

std::int64_t HeroRosterService::GetSlotExpandCost(const HeroDataManager* heroManager) {
    if (heroManager == nullptr) return 0;
    if (!heroManager->UserDataRecord()) return kBaseExpansionCost;
    return CalculateSlotExpandCost(heroManager->UserDataRecord()->heroSlotCount);
}

bool HeroRosterService::ExpandSlot(HeroDataManager* heroManager) {
    if (heroManager == nullptr || !CanExpandSlot(heroManager)) return false;
    DataManager* hub = heroManager->Hub();
    if (hub == nullptr) return false;
    // Fixed before the count changes; asked for again afterwards, it would be the price of the
    // following slot.
    const std::int64_t price = GetSlotExpandCost(heroManager);
    game::ResourceManager* resources = hub->ResourceManager();
    // The balance is looked at before the purchase is tried, and the purchase itself still has the
    // last word. If either fails, no slot is added.
    if (resources == nullptr || resources->Gold() < price || !resources->TryPurchase(price, 0)) {
        engine::Log::Warning("a hero slot costs {} gold, which could not be paid", price);
        return false;
    }
    const auto& record = heroManager->UserDataRecord();
    // The new total is stored, not a difference: with 5 slots now, 6 is written.
    const int newCount = record ? record->heroSlotCount + 1 : INITIAL_HERO_SLOTS + 1;
    if (game::DatabaseService* database = hub->DatabaseService()) {
        // Written here because UpdateHeroSlotCount changes only the copy in memory.
        database->UpdateMultipleData(hub->UserId(), HeroesCodec::HeroSlotCount(newCount), true);
    }
    heroManager->UpdateHeroSlotCount(newCount);
    return true;
}

std::int64_t HeroRosterService::GetEnhanceCost(const HeroData* heroData) {
    const HeroInfo* kind = KindOf(heroData);
    return kind != nullptr ? HeroRarityRules::GetEnhanceCost(kind->heroRarity, heroData->enhanceLevel) : 0;
}

float HeroRosterService::GetEnhanceSuccessRate(const HeroData* heroData) {
    const HeroInfo* kind = KindOf(heroData);
    // Turns the fraction that EnhanceHero rolls against into a percentage for display: 0.35
    // becomes 35.
    return kind != nullptr ? HeroRarityRules::GetEnhanceSuccessRate(kind->heroRarity, heroData->enhanceLevel) * 100.0f
                           : 0.0f;
}

std::int64_t HeroRosterService::GetSellPrice(const HeroData* heroData) {
    const HeroInfo* kind = KindOf(heroData);
    return kind != nullptr ? HeroRarityRules::GetSellPrice(kind->heroRarity, heroData->enhanceLevel, heroData->isSealed)
                           : 0;
}

// All conditions are tested before any gold moves, and the payment comes before the learning. The
// one refusal that can follow the payment is made good by a refund.
bool HeroRosterService::TryLearnSkill(HeroDataManager* heroManager, int heroIndex, int skillId, std::int64_t goldCost) {
    if (heroManager == nullptr) return false;
    DataManager* hub = heroManager->Hub();
    const auto hero = heroManager->HeroAt(heroIndex);
    if (hub == nullptr || hero == nullptr) return false;
    const HeroInfo* kind = KindOf(hero.get());
    // A kind without skill data has nothing to learn, and the lookup below needs that data.
    if (kind == nullptr || kind->SkillData() == nullptr) return false;
    const LearnableSkill* skill = kind->SkillData()->GetLearnableSkill(static_cast<SkillId>(skillId));
    if (skill == nullptr) {
        engine::Log::Warning("hero {} cannot learn skill {}", hero->heroUniqueId, skillId);
        return false;
    }
    // Two separate levels are required: the account's here, and this hero's own enhancement below.
    if (hub->AccountLevel() < skill->requiredAccountLevel) {
        engine::Log::Warning("skill {} needs account level {}; the account is at level {}", skillId,
                             skill->requiredAccountLevel, hub->AccountLevel());
        return false;
    }
    if (hero->enhanceLevel < skill->requiredHeroEnhanceLevel) {
        engine::Log::Warning("skill {} needs enhancement level {}; the hero is at level {}", skillId,
                             skill->requiredHeroEnhanceLevel, hero->enhanceLevel);
        return false;
    }
    game::ResourceManager* resources = hub->ResourceManager();
    // Tested apart from the purchase so that a lack of gold and a refused payment give different
    // warnings.
    if (resources == nullptr || resources->Gold() < goldCost) {
        engine::Log::Warning("learning skill {} costs {} gold, which the player does not have", skillId, goldCost);
        return false;
    }
    if (!resources->TryPurchase(goldCost, 0)) {
        engine::Log::Warning("learning skill {}: the payment of {} gold was refused", skillId, goldCost);
        return false;
    }
    // LearnSkill takes no gold itself, so the payment is undone here when it refuses, for instance
    // because the hero already knows the skill: 500 paid, 500 returned.
    if (!heroManager->LearnSkill(heroIndex, skillId)) {
        resources->AddGold(goldCost);
        engine::Log::Warning("skill {} could not be learned; the gold was given back", skillId);
        return false;
    }
    return true;
}

bool HeroRosterService::TryUpgradeSkill(HeroDataManager* heroManager, int heroIndex, int skillId, int currentLevel,
                                        int maxLevel, std::int64_t cost) {
    if (heroManager == nullptr) return false;
    DataManager* hub = heroManager->Hub();
    if (hub == nullptr) return false;
    // Rests on the level the caller passes in. UpgradeSkillAttempt repeats the test with the level
    // in the record, and that one decides.
    if (currentLevel >= maxLevel) {
        engine::Log::Warning("skill {} is already at its maximum level {}", skillId, maxLevel);
        return false;
    }
    game::ResourceManager* resources = hub->ResourceManager();
    // `cost` serves only for this check and its warning. The amount actually taken is worked out
    // by UpgradeSkillAttempt from the catalogue and the hero's recorded level.
    if (resources == nullptr || resources->Gold() < cost) {
        engine::Log::Warning("upgrading skill {} costs {} gold, which the player does not have", skillId, cost);
        return false;
    }
    // True means that an attempt was made and paid for, even if the roll failed and the level
    // dropped. To learn whether the level rose, compare it before and after or use
    // UpgradeSkillAttempt directly.
    return heroManager->UpgradeSkillAttempt(heroIndex, skillId, maxLevel) !=
           HeroDataManager::SkillUpgradeOutcome::Refused;
}

}  // namespace game
