// The test field.
#include "combat/arena/arena_field.h"

#include "combat/auto_object_pool_manager.h"
#include "combat/base_hero_motion.h"
#include "combat/field_position_helper.h"
#include "combat/monster_processor.h"
#include "combat/hero_processor.h"
#include "combat/hero_stats_controller.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "persistence/field_hero_data.h"
#include "persistence/item_manager.h"
#include "persistence/user_data.h"
#include "rules/enum_names.h"
#include "rules/game_content.h"
#include "rules/hero_manager.h"

namespace game {

// Registers one component under three services, so combat code that looks up a field or a party
// registry finds this object until OnDestroy releases it. Heroes are instantiated from catalogue
// templates through one shared set-up, then given skills and stats; monsters come from the object
// pool, on request or from the per-frame upkeep. Party membership uses two tables, hero to leader
// nickname and nickname to group, and a lookup passes through both.
void ArenaField::Awake() {
    engine::Service<ICombatFieldManager>::Register(*this);
    engine::Service<IFieldManager>::Register(*this);
    engine::Service<IPartyGroupManager>::Register(*this);
}

void ArenaField::OnDestroy() {
    engine::Service<ICombatFieldManager>::Release(*this);
    engine::Service<IFieldManager>::Release(*this);
    engine::Service<IPartyGroupManager>::Release(*this);
}

// Switches only the party service; the two field services stay registered. The group tables are
// untouched, so turning the registry back on brings back the same groups.
void ArenaField::SetPartyGroupsKnown(bool known) {
    if (known) {
        engine::Service<IPartyGroupManager>::Register(*this);
    } else {
        engine::Service<IPartyGroupManager>::Release(*this);
    }
}

MonsterProcessor* ArenaField::SpawnMonster(const std::string& templateName, const engine::Vector3& position) {
    const engine::TemplateRef source = engine::TemplateLibrary::Of(world()).Find(templateName);
    if (source == nullptr) {
        engine::Log::Error("arena: no monster template {}", templateName);
        return nullptr;
    }
    engine::GameObject* object = AutoObjectPoolManager::Instance().Spawn(source, position, engine::Quaternion::identity());
    MonsterProcessor* monster = object != nullptr ? object->GetComponent<MonsterProcessor>() : nullptr;
    // The object came from the pool, so it is handed back there rather than destroyed. A spawn
    // that gave no object at all returns null further down without a log line here.
    if (object != nullptr && monster == nullptr) {
        engine::Log::Error("arena: the template {} has no monster unit", templateName);
        AutoObjectPoolManager::Instance().Despawn(object);
        return nullptr;
    }
    // The upkeep also spawns through this method, so this one counter covers both ways.
    if (monster != nullptr) ++monsterSpawns;
    return monster;
}

void ArenaField::KeepMonsters(std::vector<std::string> templateNames, int count) {
    keptTemplates = std::move(templateNames);
    // An empty list forces the count to 0, because Update draws an index into the list and needs
    // at least one name.
    keptCount = keptTemplates.empty() ? 0 : count;
}

void ArenaField::Update() {
    if (keptCount <= 0 || !area) return;
    engine::Random& random = world().random();
    // The living are counted once and the loop then counts its own spawns, so the result does not
    // depend on when a new monster joins the list. With 5 kept and 3 alive, two are spawned.
    for (int alive = static_cast<int>(units.Monsters().size()); alive < keptCount; ++alive) {
        const std::string& name = keptTemplates[static_cast<std::size_t>(random.Range(0, static_cast<int>(keptTemplates.size())))];
        const engine::Vector3 at = FieldPositionHelper::GetRandomFieldPosition(area->terrainSize, area->spawnMargin);
        // One failure ends this frame's upkeep, which keeps a bad template from being retried for
        // every missing monster. The next frame tries again.
        if (SpawnMonster(name, at) == nullptr) break;
    }
}

// Covers every hero made by SpawnFieldHero, bots and local party members included. References to
// destroyed heroes are left out of the result but stay in the stored list.
std::vector<engine::Ref<engine::GameObject>> ArenaField::OtherPlayerHeroes() const {
    std::vector<engine::Ref<engine::GameObject>> live;
    for (const auto& object : otherHeroes) {
        if (object) live.push_back(object);
    }
    return live;
}

HeroProcessor* ArenaField::MakeHero(std::shared_ptr<HeroData> record, int heroIndex, game::HeroType type,
                                    const engine::Vector3& position) {
    const HeroManager* catalogue = HeroManager::Instance();
    const engine::TemplateRef source = catalogue != nullptr ? catalogue->GetHeroPrefab(record->heroUniqueId) : nullptr;
    if (source == nullptr) {
        engine::Log::Error("arena: no hero template for hero {}", record->heroUniqueId);
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*source, position, engine::Quaternion::identity());
    auto* hero = object.GetComponent<HeroProcessor>();
    if (hero == nullptr) {
        engine::Log::Error("arena: the template of hero {} has no hero root", record->heroUniqueId);
        // A template without a hero root is destroyed again, so a failed call leaves no stray
        // object in the world.
        engine::Destroy(object);
        return nullptr;
    }
    // Record, index and type are set before the second registration below, which needs the type in
    // place.
    hero->SetHeroData(record);
    hero->SetHeroDataIndex(heroIndex);
    hero->SetHeroType(type);
    // The hero joined the field when its object was made; registering again records the kind.
    if (hero->IsRegisteredWithField()) units.RegisterHero(*hero);
    if (BaseHeroMotion* motion = hero->Motion()) {
        // The catalogue cannot be null here, since the template came from it. A hero without a
        // catalogue entry gets a null motion config.
        const HeroInfo* entry = catalogue->GetHeroData(record->heroUniqueId);
        motion->SetMotionConfig(entry != nullptr ? entry->MotionConfig() : nullptr);
    }
    return hero;
}

HeroProcessor* ArenaField::SpawnLocalHero(std::shared_ptr<HeroData> record, int heroIndex,
                                          const engine::Vector3& position) {
    if (record == nullptr) return nullptr;
    HeroProcessor* hero = MakeHero(record, heroIndex, game::HeroType::LocalPlayer, position);
    if (hero == nullptr) return nullptr;
    // Only the skills the hero's own table lists.
    const GameContent* content = GameContent::Of(world());
    // The manager is used without a null check because MakeHero succeeds only when it exists.
    const HeroInfo* entry = HeroManager::Instance()->GetHeroData(record->heroUniqueId);
    const HeroSkillData* table = entry != nullptr ? entry->SkillData() : nullptr;
    if (content != nullptr && table != nullptr) {
        for (const auto& [skillId, level] : record->skills) {
            const auto id = static_cast<SkillId>(skillId);
            // A skill in the record that the hero's table lacks is passed over silently; the
            // record itself keeps it.
            if (table->GetLearnableSkill(id) == nullptr) continue;
            if (auto skill = content->FindSkill(id)) hero->AddSkill(std::move(skill), level);
        }
    }
    // Comes after the skills are added, and before the combat power is calculated.
    hero->RecalculateStats();
    hero->CalculateCombatPower();
    return hero;
}

HeroProcessor* ArenaField::SpawnFieldHero(const FieldHeroData& published, game::HeroType type,
                                          const engine::Vector3& position) {
    // The hero gets a fresh record filled from the published one, and index -1 because it has no
    // place in the local roster.
    auto record = std::make_shared<HeroData>();
    record->heroUniqueId = published.heroUniqueId;
    record->enhanceLevel = published.enhanceLevel;
    record->isSealed = published.isSealed;
    record->equipments = published.equipment;
    record->skills = published.skills;
    record->skillAutoUse = published.skillAutoUse;
    HeroProcessor* hero = MakeHero(record, -1, type, position);
    if (hero == nullptr) return nullptr;
    hero->SetNickname(published.nickname);
    hero->gameObject().SetName(std::string(HeroProcessor::kObjectNamePrefix) + published.nickname);
    // Bots never have PvP on. A local party member copies the arena's mode as it is now, so a
    // later change of pvpMode does not reach it through this flag. The other types keep the mode
    // they published.
    const bool pvp = type == game::HeroType::Bot                ? false
                     : type == game::HeroType::LocalPartyMember ? pvpMode
                                                                : published.isPvPModeActive;
    hero->SetPvPMode(pvp);
    if (const GameContent* content = GameContent::Of(world())) {
        // Unlike the local hero's skills, these are not checked against the hero's own table; only
        // ids unknown to the content are dropped.
        for (const auto& [skillId, level] : published.skills) {
            if (auto skill = content->FindSkill(static_cast<SkillId>(skillId))) hero->AddSkill(std::move(skill), level);
        }
    }
    otherHeroes.emplace_back(&hero->gameObject());
    StartRoutine(FinishFieldHeroRoutine(hero));
    return hero;
}

// The hero is held as a reference by value, since it may be destroyed during the one-frame wait.
engine::Routine ArenaField::FinishFieldHeroRoutine(engine::Ref<HeroProcessor> hero) {
    co_await engine::NextFrame();
    HeroProcessor* h = hero.Get();
    if (h == nullptr) co_return;
    h->RecalculateStats();
    if (HeroStatsController* stats = h->StatsController()) {
        // HP and MP are filled only after the recalculation, so that they match the new maxima.
        stats->SetCurrentHP(stats->MaxHP());
        stats->SetCurrentMP(stats->MaxMP());
    }
    h->CalculateCombatPower();
}

// Leaving first keeps a hero in one group at most. An existing group is reused, so members may
// join before their leader; the group has no leader until the hero with that nickname joins. The
// nickname is compared at this moment, so it must already be set.
void ArenaField::JoinPartyGroup(HeroProcessor& hero, const std::string& leaderNickname) {
    LeavePartyGroup(hero);
    members.emplace_back(&hero, leaderNickname);
    PartyGroupBase& group = groups.try_emplace(leaderNickname, PartyGroupBase{nullptr, leaderNickname}).first->second;
    if (hero.GetNickname() == leaderNickname) group.leader = &hero;
}

void ArenaField::LeavePartyGroup(HeroProcessor& hero) {
    // Entries whose hero no longer exists are swept out in the same pass.
    std::erase_if(members, [&hero](const auto& m) { return m.first.Get() == &hero || !m.first; });
}

const PartyGroupBase* ArenaField::GetHeroPartyGroup(const HeroProcessor* hero) const {
    // Without this check a null argument would match a member whose hero is gone, since its
    // reference also yields null.
    if (hero == nullptr) return nullptr;
    for (const auto& [member, leaderNickname] : members) {
        if (member.Get() != hero) continue;
        const auto group = groups.find(leaderNickname);
        if (group != groups.end()) return &group->second;
    }
    return nullptr;
}

int ArenaField::DressInSet(HeroData& record, ItemSetType setType, int pieces) {
    const ItemManager* items = ItemManager::Instance();
    const ItemSetData* set = items != nullptr ? items->GetItemSetData(setType) : nullptr;
    if (set == nullptr) return 0;
    int worn = 0;
    for (const int id : set->itemIds) {
        // The limit counts pieces put on, not ids visited. With 2 pieces asked and the second id
        // unknown to the catalogue, the first and third items are worn.
        if (worn >= pieces) break;
        const ItemData* item = items->GetItemData(id);
        if (item == nullptr) continue;
        EquipmentData equipment;
        equipment.itemUniqueId = id;
        // Keyed by the slot's name, so whatever the record had in that slot is replaced.
        record.equipments[ToString(item->equipmentSlot)] = equipment;
        ++worn;
    }
    return worn;
}

}  // namespace game
