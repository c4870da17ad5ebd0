// Hero catalogue lookups and the catalogue's registration in its world.
#include "rules/hero_manager.h"

#include <utility>

#include "engine/component_readers.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"
#include "rules/game_content.h"
#include "rules/hero_rarity_rules.h"

namespace game {

namespace {

// Answers questions about hero kinds from the authored list through two index maps, one keyed by
// hero id and one by class. Awake claims the service slot first, takes the installed content
// unless entries came with the constructor, then builds the maps and the base stats, which both
// need the final list. The by-id getters share GetHeroData and supply their own fallback when it
// returns null. The maps hold positions, so a change to the order or size of either list needs
// another BuildHeroLookup.
const std::string kNone;

}  // namespace

HeroManager::HeroManager(std::vector<HeroInfo> heroes, std::vector<ClassIconInfo> icons, std::string statusBarPrefab)
    : heroList(std::move(heroes)),
      classIcons(std::move(icons)),
      heroStatusBarPrefab(std::move(statusBarPrefab)),
      authored(true) {}

HeroManager* HeroManager::Instance() {
    if (engine::World::CurrentOrNull() == nullptr) return nullptr;
    return engine::Service<HeroManager>::FindInScenes();
}

void HeroManager::RegisterTemplateReader(engine::World& world) {
    engine::ComponentReaders::Of(world).Register<HeroManager>("HeroManager");
}

void HeroManager::Awake() {
    if (!engine::Service<HeroManager>::Register(*this)) {
        engine::Destroy(gameObject());  // a duplicate: the first catalogue stays in charge
        // Leaving here keeps a duplicate from copying content or building lookups and stats.
        return;
    }
    // The content is read through a const pointer and copied, so the base stats built below are
    // written to this catalogue's own entries. Without installed content the lists stay as they
    // are.
    if (!authored) {
        if (const GameContent* content = GameContent::Of(world())) {
            heroList = content->heroes;
            classIcons = content->classIcons;
            heroStatusBarPrefab = content->heroStatusBarPrefab;
        }
    }
    BuildHeroLookup();
    InitializeAllRuntimeStats();
}

void HeroManager::OnDestroy() { engine::Service<HeroManager>::Release(*this); }

void HeroManager::BuildHeroLookup() {
    // Cleared first because try_emplace does not overwrite: a rebuild would otherwise keep stale
    // positions.
    heroIndexById.clear();
    iconIndexByClass.clear();
    // For the ids 7, 9, 7 the map holds 7 at position 0 and 9 at position 1; the third entry is
    // reachable only through the list.
    for (std::size_t i = 0; i < heroList.size(); ++i) heroIndexById.try_emplace(heroList[i].heroUniqueId, i);
    for (std::size_t i = 0; i < classIcons.size(); ++i) iconIndexByClass.try_emplace(classIcons[i].heroClass, i);
    lookupBuilt = true;
}

// Lets the const getters work before Awake has run.
void HeroManager::EnsureLookup() const {
    if (!lookupBuilt) const_cast<HeroManager*>(this)->BuildHeroLookup();
}

void HeroManager::InitializeAllRuntimeStats() {
    for (HeroInfo& hero : heroList) hero.InitializeRuntimeStats();
}

engine::TemplateRef HeroManager::FindTemplate(const std::string& name) const {
    if (name.empty()) return nullptr;
    return engine::TemplateLibrary::Of(world()).Find(name);
}

// The pointer refers into heroList, so it must not be kept across a change to that vector.
const HeroInfo* HeroManager::GetHeroData(int heroUniqueId) const {
    EnsureLookup();
    const auto it = heroIndexById.find(heroUniqueId);
    return it != heroIndexById.end() ? &heroList[it->second] : nullptr;
}

engine::TemplateRef HeroManager::GetHeroPrefab(int heroUniqueId) const {
    const HeroInfo* hero = GetHeroData(heroUniqueId);
    return hero != nullptr ? FindTemplate(hero->heroPrefab) : nullptr;
}

HeroRarity HeroManager::GetHeroRarity(int heroUniqueId) const {
    const HeroInfo* hero = GetHeroData(heroUniqueId);
    return hero != nullptr ? hero->heroRarity : HeroRarity::Common;
}

HeroClass HeroManager::GetHeroClass(int heroUniqueId) const {
    const HeroInfo* hero = GetHeroData(heroUniqueId);
    return hero != nullptr ? hero->heroClass : HeroClass::Hunter;
}

ElementType HeroManager::GetHeroElement(int heroUniqueId) const {
    const HeroInfo* hero = GetHeroData(heroUniqueId);
    return hero != nullptr ? hero->heroElement : ElementType::None;
}

const std::string& HeroManager::GetClassIcon(HeroClass heroClass) const {
    EnsureLookup();
    const auto it = iconIndexByClass.find(heroClass);
    return it != iconIndexByClass.end() ? classIcons[it->second].icon : kNone;
}

engine::TemplateRef HeroManager::GetStatusBarPrefab() const { return FindTemplate(heroStatusBarPrefab); }

Stats HeroManager::GetHeroStatsAtEnhanceLevel(int heroUniqueId, int enhanceLevel) const {
    const HeroInfo* hero = GetHeroData(heroUniqueId);
    if (hero == nullptr) {
        engine::Log::Error("no hero with id {} in the catalogue; using 10 for every attribute", heroUniqueId);
        return Stats();
    }
    return hero->GetStatsAtEnhanceLevel(enhanceLevel);
}

std::int64_t HeroManager::CalculateHeroCombatPower(int heroUniqueId, int enhanceLevel) const {
    const HeroInfo* hero = GetHeroData(heroUniqueId);
    if (hero == nullptr) return 0;
    const Stats s = hero->GetStatsAtEnhanceLevel(enhanceLevel);
    // Widening the first operand makes the whole sum 64-bit.
    const std::int64_t attributes = std::int64_t{s.STR} + s.DEX + s.CON + s.INT + s.WIS;
    // A Legendary hero with an element, attributes summing to 60 and level 5 rates 100 + 600 + 250
    // + 150 = 1100.
    return (hero->heroElement != ElementType::None ? 100 : 0) + attributes * 10 + std::int64_t{enhanceLevel} * 50 +
           HeroRarityRules::GetCombatPowerBonus(hero->heroRarity);
}

}  // namespace game
