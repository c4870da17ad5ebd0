// The summoned hero's stats and the world's stat manager.
#include "persistence/stat_manager.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/world.h"
#include "persistence/data_manager.h"
#include "persistence/field_session.h"
#include "persistence/hero_data_manager.h"
#include "rules/hero_manager.h"
#include "rules/stats.h"

namespace game {

namespace {

using Registration = engine::Service<StatManager>;

// Holds the summoned hero's derived stats for one world and keeps them in step with the roster.
// Awake registers the component and subscribes to the roster's events; an enhanced or sealed hero
// leads through OnHeroEnhanced back into SummonHero, which reads the record again, while a removal
// leads to FollowRoster, which corrects the index. The quit flag lives in the world's registry
// instead of the component, so Instance() can test it when no manager exists.
struct StatManagerShutdown {
    bool quitting = false;
};

bool& Quitting(engine::World& world) { return world.registry().GetOrCreate<StatManagerShutdown>().quitting; }

HeroDataManager* Roster() {
    DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->HeroDataManager() : nullptr;
}

}  // namespace

StatManager* StatManager::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    // The quit flag is tested before the search and the creation below, so a late call during
    // shutdown gets null instead of a new object.
    if (world == nullptr || Quitting(*world) || world->isQuitting()) return nullptr;
    if (StatManager* found = Registration::FindInScenes()) return found;
    engine::GameObject::Create(kObjectName).AddComponent<StatManager>();  // registers itself in Awake
    return Registration::Find(*world);
}

void StatManager::Awake() {
    // A duplicate returns before it subscribes, so the roster's events reach only the registered
    // manager.
    if (!Registration::Register(*this)) {
        engine::Destroy(gameObject());  // a duplicate
        return;
    }
    currentHeroStats = UnitStats{};
    // A change of the summoned hero's level comes from the roster, whoever asked for it.
    auto follow = [this](const std::shared_ptr<HeroData>& hero) {
        // Records are compared by pointer because indexes shift when the roster changes. The null
        // test matters: once the summoned record is gone, lock() gives null, and a null event
        // would otherwise match it.
        if (hero != nullptr && hero == summoned.lock()) OnHeroEnhanced(currentHeroIndex);
    };
    enhancedSubscription = HeroDataManager::OnHeroEnhanced().Subscribe(
        [follow](const std::shared_ptr<HeroData>& hero, int) { follow(hero); });
    sealedSubscription = HeroDataManager::OnHeroSealed().Subscribe(follow);
    removedSubscription = HeroDataManager::OnHeroRemoved().Subscribe([this](const std::shared_ptr<HeroData>&) { FollowRoster(); });
}

void StatManager::OnApplicationQuit() {
    Quitting(world()) = true;
    Registration::Release(*this);
}

void StatManager::OnDestroy() { Registration::Release(*this); }

int StatManager::AccountLevel() const {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->AccountLevel() : 1;
}

void StatManager::SummonHero(HeroClass heroClass, int heroId, int heroIndex) {
    currentHeroClass = heroClass;
    currentHeroId = heroId;
    currentHeroIndex = heroIndex;
    const HeroDataManager* roster = Roster();
    const std::shared_ptr<HeroData> hero = roster != nullptr ? roster->HeroAt(heroIndex) : nullptr;
    if (hero == nullptr) {
        engine::Log::Error("cannot summon the hero at roster index {}: there is no such hero", heroIndex);
        return;
    }
    // Held weakly, so a hero dropped from the roster is not kept alive here. It is set only after
    // the lookup succeeded.
    summoned = hero;
    const HeroManager* catalogue = HeroManager::Instance();
    Stats attributes;
    if (catalogue != nullptr) {
        attributes = catalogue->GetHeroStatsAtEnhanceLevel(heroId, hero->enhanceLevel);
    } else {
        engine::Log::Warning("no hero catalogue: hero {} is summoned with 10 in every attribute", heroId);
    }
    const HeroRarity rarity = catalogue != nullptr ? catalogue->GetHeroRarity(heroId) : HeroRarity::Common;
    const ElementType element = catalogue != nullptr ? catalogue->GetHeroElement(heroId) : ElementType::None;
    currentHeroStats.ApplyHeroStats(attributes, heroClass, rarity, element, hero->enhanceLevel);
}

void StatManager::OnHeroEnhanced(int heroIndex) {
    if (heroIndex != currentHeroIndex) return;
    // Summoning again with the remembered class and id picks up the record's present enhance
    // level.
    SummonHero(currentHeroClass, currentHeroId, heroIndex);
    if (IFieldManager::Instance() == nullptr) return;
    for (IFieldHeroUnit* unit : engine::FindObjectsOfType<IFieldHeroUnit>()) {
        if (unit->IsLocalPlayer()) {
            unit->RecalculateStats();
            return;
        }
    }
}

void StatManager::OnAccountLevelUp(int) {}

void StatManager::FollowRoster() {
    const std::shared_ptr<HeroData> hero = summoned.lock();
    if (hero == nullptr) return;
    HeroDataManager* roster = Roster();
    if (roster == nullptr) return;
    const auto& heroes = roster->Heroes();
    // Starting from -1 makes "not found" the default. If the summoned hero was at 3 and the hero
    // at 1 is removed, its pointer is now found at 2.
    currentHeroIndex = -1;
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        if (heroes[i] == hero) currentHeroIndex = static_cast<int>(i);
    }
    // The hero has left the roster: forgetting the record makes later roster events return early.
    if (currentHeroIndex < 0) summoned.reset();
}

}  // namespace game
