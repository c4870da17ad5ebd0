// The field session.
#include "field/field_manager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "combat/auto_object_pool_manager.h"
#include "combat/base_hero_motion.h"
#include "combat/field_position_helper.h"
#include "combat/hero_combat_controller.h"
#include "combat/hero_processor.h"
#include "combat/hero_status_bar.h"
#include "combat/monster_processor.h"
#include "combat/skill_manager.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/service.h"
#include "engine/time.h"
#include "engine/world.h"
#include "field/field_bgm_system.h"
#include "field/field_drop_system.h"
#include "field/field_hero_sync_system.h"
#include "field/field_spawn_system.h"
#include "field/field_state_persistence_system.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/sign_in_service.h"
#include "persistence/stat_manager.h"
#include "persistence/user_data.h"
#include "rules/hero_manager.h"

namespace game {

namespace {

// The account level that gates fields: 1 without a data hub.
std::int32_t AccountLevel() {
    const DataManager* hub = DataManager::Instance();
    // Without a hub, fields that need level 1 or less stay open.
    return hub != nullptr ? hub->AccountLevel() : 1;
}

// Half a turn about the up axis: the player hero faces into the field.
engine::Quaternion FacingIntoField() { return engine::Quaternion::AngleAxis(180.0f, engine::Vector3::up()); }

// The manager keeps its subsystems as plain components and casts across to the interface at each
// use. An empty reference gives null, since dynamic_cast passes null through, so callers test the
// result.
template <typename T>
T* ComponentAs(const engine::Ref<engine::Component>& ref) {
    return dynamic_cast<T*>(ref.Get());
}

}  // namespace

// Finds the current world's manager, first by registration and then by searching the scenes, which
// also finds one whose Awake has not run yet. The search is skipped while the world quits:
// OnApplicationQuit has released the registration by then, and a search could bring the manager
// back into use.
FieldManager* FieldManager::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    if (FieldManager* registered = engine::Service<FieldManager>::Find(*world)) return registered;
    return world->isQuitting() ? nullptr : engine::Service<FieldManager>::FindInScenes(*world);
}

// --- Creation and wiring. ---

void FieldManager::Awake() {
    // When another manager holds the place, this one destroys its own object before wiring
    // anything. isRegistered then stays false, which keeps its OnDestroy from releasing services
    // and clearing state as if it had run.
    if (!engine::Service<FieldManager>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    isRegistered = true;
    // Combat and persistence code ask for the manager by these interfaces. The three registrations
    // belong together: OnApplicationQuit and OnDestroy release the same three.
    engine::Service<ICombatFieldManager>::Register(*this);
    engine::Service<IFieldManager>::Register(*this);
    WireSubsystems();
}

// Takes each subsystem already present on the object and adds the default one where it is missing.
// Spawning, saves and hero sync are looked up by interface, so another implementation placed on
// the object is used in place of the default. Runs from Awake, so the subsystems are ready when
// Start enters a field.
void FieldManager::WireSubsystems() {
    engine::GameObject& object = gameObject();
    IFieldSpawnSystem* spawn = object.GetComponent<IFieldSpawnSystem>();
    if (spawn == nullptr) spawn = &object.AddComponent<FieldSpawnSystem>();
    // The interface is not itself the component type, so the pointer is cast across to the
    // component side before the reference can hold it.
    spawnSystem = dynamic_cast<engine::Component*>(spawn);
    spawn->Initialize(*this);
    IFieldStatePersistence* saves = object.GetComponent<IFieldStatePersistence>();
    if (saves == nullptr) saves = &object.AddComponent<FieldStatePersistenceSystem>();
    persistence = dynamic_cast<engine::Component*>(saves);
    saves->Initialize(*this);
    IFieldHeroSync* sync = object.GetComponent<IFieldHeroSync>();
    if (sync == nullptr) sync = &object.AddComponent<FieldHeroSyncSystem>();
    heroSync = dynamic_cast<engine::Component*>(sync);
    sync->Initialize(*this);
    FieldDropSystem* drops = object.GetComponent<FieldDropSystem>();
    if (drops == nullptr) drops = &object.AddComponent<FieldDropSystem>();
    drops->Initialize(*this);
    dropSystem = drops;
    FieldBGMSystem* music = object.GetComponent<FieldBGMSystem>();
    if (music == nullptr) music = &object.AddComponent<FieldBGMSystem>();
    music->Initialize(*this);
    // ChangeField later names the music by index alone, so the audio source and the clips are
    // handed over here, before a field is entered.
    music->SetupBGM(bgmAudioSource.Get(), bgmClips);
    bgmSystem = music;
}

IFieldSpawnSystem* FieldManager::SpawnSystem() const { return ComponentAs<IFieldSpawnSystem>(spawnSystem); }

IFieldStatePersistence* FieldManager::Persistence() const { return ComponentAs<IFieldStatePersistence>(persistence); }

FieldBGMSystem* FieldManager::BGMSystem() const { return bgmSystem.Get(); }

FieldDropSystem* FieldManager::DropSystem() const { return dropSystem.Get(); }

// --- Entry. ---

void FieldManager::Start() {
    // Set before the checks, so it tells that entry was tried, not that a field was entered.
    entryRan = true;
    const ISignInService* signIn = ISignInService::Instance();
    // Each of the three early returns leaves the session without a field, a player hero or a party
    // subscription.
    if (signIn == nullptr || !signIn->IsLoggedIn()) {
        engine::Log::Warning("field: no player is signed in; no field is entered");
        return;
    }
    if (engine::Service<AutoObjectPoolManager>::FindInScenes() == nullptr) {
        engine::Log::Warning("field: no object pool in the scene; no field is entered");
        return;
    }
    if (fieldDatabase.empty()) {
        engine::Log::Warning("field: the field catalogue is empty; no field is entered");
        return;
    }
    EnterLastField();
    // Runs even when EnterLastField was refused, so the hero can stand in the scene without a
    // current field. On a successful entry ChangeField found no hero to move; the new one is
    // created at the origin, which is the centre of the terrain.
    SpawnPlayerHero();
    if (IPartyManager* party = IPartyManager::Instance()) {
        // The handler captures `this`; OnDestroy ends the subscription before it takes the session
        // apart.
        partyEvents = party->OnPartyEvent().Subscribe(
            [this](PartyEventType type, const std::string& nickname) { HandleFieldPartyEvent(type, nickname); });
    }
    if (IFieldSpawnSystem* spawn = SpawnSystem()) {
        spawn->SetPrioritySpawnSettings(prioritySpawnNicknamesEditor, enablePrioritySpawnEditor);
    }
}

void FieldManager::EnterLastField() {
    const DataManager* hub = DataManager::Instance();
    // Without a hub, field id 0 is looked up, and it is entered only if the catalogue has it.
    const std::int32_t lastFieldId = hub != nullptr ? hub->LastFieldId() : 0;
    const BattleFieldInfo* field = GetBattleFieldInfo(lastFieldId);
    if (field == nullptr) {
        engine::Log::Warning("field: the last field {} is not in the catalogue; no field is entered", lastFieldId);
    } else if (!CanEnterField(lastFieldId)) {
        engine::Log::Warning("field: the last field {} needs account level {} (the account is level {}); no field is entered",
                             lastFieldId, field->requiredLevel, AccountLevel());
    }
    // ChangeField makes both tests again and returns without a change when either fails. The tests
    // above only choose the warning.
    ChangeField(lastFieldId);
}

// --- Queries. ---

std::optional<FieldArea> FieldManager::CurrentFieldArea() const {
    if (!currentField) return std::nullopt;
    return FieldArea{currentField->terrainSize, currentField->spawnMargin};
}

const BattleFieldInfo* FieldManager::GetBattleFieldInfo(std::int32_t fieldId) const {
    // The first entry wins when an id occurs twice. The pointer leads into fieldDatabase, so it
    // holds only while the catalogue is unchanged; a caller that runs handlers in between must
    // copy the entry.
    const auto it = std::find_if(fieldDatabase.begin(), fieldDatabase.end(),
                                 [fieldId](const BattleFieldInfo& field) { return field.fieldId == fieldId; });
    return it != fieldDatabase.end() ? &*it : nullptr;
}

bool FieldManager::CanEnterField(std::int32_t fieldId) const {
    const BattleFieldInfo* field = GetBattleFieldInfo(fieldId);
    // The required level itself is enough: a field of level 10 opens at account level 10 and stays
    // shut at 9. An unknown id is refused.
    return field != nullptr && AccountLevel() >= field->requiredLevel;
}

// Returns copies in the catalogue's order, so the caller's list does not depend on later changes
// to the catalogue.
std::vector<BattleFieldInfo> FieldManager::GetAvailableFields() const {
    const std::int32_t level = AccountLevel();
    std::vector<BattleFieldInfo> open;
    for (const BattleFieldInfo& field : fieldDatabase) {
        if (field.requiredLevel <= level) open.push_back(field);
    }
    return open;
}

std::string FieldManager::GetCurrentFieldName() const { return currentField ? currentField->fieldName : std::string(); }

std::vector<engine::Ref<engine::GameObject>> FieldManager::OtherPlayerHeroes() const {
    if (const IFieldSpawnSystem* spawn = SpawnSystem()) return spawn->OtherPlayerHeroes();
    return {};
}

void FieldManager::VisitOtherPlayerHeroes(const std::function<void(engine::GameObject&)>& visit) const {
    if (const IFieldSpawnSystem* spawn = SpawnSystem()) spawn->VisitOtherPlayerHeroes(visit);
}

// --- Field change. ---

void FieldManager::ChangeField(std::int32_t fieldId) {
    const BattleFieldInfo* entry = GetBattleFieldInfo(fieldId);
    // The refusal comes before ClearField, so a failed change leaves the running field, its
    // monsters and its terrain untouched.
    if (entry == nullptr || !CanEnterField(fieldId)) return;
    const BattleFieldInfo field = *entry;  // the catalogue may be changed by a handler below
    // The old field is emptied while currentField still describes it; the new one is set only
    // afterwards.
    ClearField();
    currentField = field;
    currentFieldId = fieldId;
    // Set before monster spawning is switched on, so that the new field's kills are rolled on its
    // own table.
    if (FieldDropSystem* drops = DropSystem()) drops->SetFieldDropData(field.dropData);
    ActivateFieldTerrain(field);
    // The player's hero outlives the change: ClearField spares it, and here it goes to the centre
    // of the new terrain.
    if (engine::GameObject* hero = playerHeroObject.Get()) {
        hero->transform().SetPositionAndRotation(engine::Vector3::zero(), FacingIntoField());
    }
    if (FieldBGMSystem* music = BGMSystem()) music->ChangeBGM(field.bgmIndex);
    // A field without monster templates keeps spawning off, as ClearField left it.
    if (!field.monsterPrefabs.empty()) {
        monsterSpawningEnabled = true;
        // The first monster waits for its own delay; spawnInterval counts only from the first
        // spawn attempt.
        nextMonsterSpawnTime = engine::Time::time() + kFirstMonsterDelay;
    }
    if (DataManager* hub = DataManager::Instance()) hub->ChangeField(fieldId);
    // Comes after currentField is set, so that a spawn asking for CurrentFieldArea gets the new
    // field's size and margin.
    if (IFieldSpawnSystem* spawn = SpawnSystem()) spawn->StartSpawningOtherPlayers();
    // Raised last, so that listeners find the field, its drop table, terrain and music already in
    // place.
    FieldChangedEvent::Get().Raise(fieldId);
}

// Shows the field's terrain, building it on the first visit and keeping it in terrainCache. Later
// visits only switch the cached object on again. Each failure path leaves activeTerrain empty,
// because the old terrain is hidden and forgotten first.
void FieldManager::ActivateFieldTerrain(const BattleFieldInfo& field) {
    if (engine::GameObject* shown = activeTerrain.Get()) shown->SetActive(false);
    activeTerrain.Reset();
    for (const auto& [id, terrain] : terrainCache) {
        // A cached terrain that has since been destroyed is passed over, and the field gets a new
        // one below.
        if (id != field.fieldId || !terrain) continue;
        activeTerrain = terrain;
        terrain->SetActive(true);
        return;
    }
    // With three templates the valid indices are 0 to 2. A bad index costs the field only its
    // terrain; ChangeField carries on.
    if (field.terrainIndex < 0 || field.terrainIndex >= static_cast<std::int32_t>(terrainPrefabs.size())) {
        engine::Log::Warning("field: terrain index {} of field {} is outside the {} terrain templates; it has no terrain",
                             field.terrainIndex, field.fieldName, terrainPrefabs.size());
        return;
    }
    const engine::TemplateRef& source = terrainPrefabs[static_cast<std::size_t>(field.terrainIndex)];
    if (source == nullptr) {
        engine::Log::Warning("field: terrain template {} is empty; the field has no terrain", field.terrainIndex);
        return;
    }
    engine::GameObject& terrain = engine::Instantiate(*source, terrainParent.Get());
    const float half = field.terrainSize / 2.0f;
    // Shifts the terrain by half its size on x and z so that the field is centred on the origin: a
    // size of 100 puts it at (-50, 0, -50). The hero's place in ChangeField relies on this.
    terrain.transform().SetPosition({-half, 0.0f, -half});
    activeTerrain = &terrain;
    // Reached only when the cache has no live terrain for the field, so this removes a dead entry
    // at most and keeps one entry per field.
    std::erase_if(terrainCache, [&field](const auto& cached) { return cached.first == field.fieldId; });
    terrainCache.emplace_back(field.fieldId, &terrain);
}

// Empties the field but keeps the player's hero. currentField stays as it was; ChangeField
// replaces it right afterwards.
void FieldManager::ClearField() {
    // Switched off first, so that no monster is added to a field that has been emptied.
    monsterSpawningEnabled = false;
    ClearAllMonsters();
    if (IFieldSpawnSystem* spawn = SpawnSystem()) spawn->ClearAllOtherPlayerHeroes();
    // The terrain is hidden and not destroyed, because terrainCache still holds it for the next
    // visit.
    if (engine::GameObject* shown = activeTerrain.Get()) shown->SetActive(false);
    activeTerrain.Reset();
    const HeroProcessor* player = units.PlayerHero();
    // The heroes are gathered first because UnregisterHero changes the registry that the loop
    // walks.
    std::vector<HeroProcessor*> others;
    for (const engine::Ref<HeroProcessor>& entry : units.Heroes().Entries()) {
        HeroProcessor* hero = entry.Get();
        if (hero != nullptr && hero != player) others.push_back(hero);
    }
    for (HeroProcessor* hero : others) units.UnregisterHero(*hero);
}

void FieldManager::ClearAllMonsters() {
    // Works on a copy, since UnregisterMonster changes the registry during the loop.
    const std::vector<engine::Ref<MonsterProcessor>> listed = units.Monsters().Entries();
    // Never a new pool while the scene goes: without one the monsters go with the scene.
    AutoObjectPoolManager* pool = engine::Service<AutoObjectPoolManager>::Find();
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
        MonsterProcessor* monster = it->Get();
        if (monster == nullptr) continue;
        // Leaves the registry before it goes back to the pool, so that the registry does not list
        // a monster the pool may hand out again.
        units.UnregisterMonster(*monster);
        if (pool != nullptr) pool->Despawn(&monster->gameObject());
    }
    // The loop skips references whose monster is already gone; this removes those too.
    units.Monsters().Clear();
}

// --- Per frame. ---

void FieldManager::Update() {
    // The save timers run in each frame, with or without a field. The two steps after them test
    // for themselves whether they have work.
    if (IFieldStatePersistence* saves = Persistence()) saves->UpdateTimers();
    UpdateMonsterSpawning();
    UpdateBotReplacement();
}

void FieldManager::UpdateMonsterSpawning() {
    if (!monsterSpawningEnabled || !currentField) return;
    const float now = engine::Time::time();
    if (now < nextMonsterSpawnTime) return;
    const BattleFieldInfo& field = *currentField;
    const int templates = static_cast<int>(field.monsterPrefabs.size());
    // One monster at most appears per interval, and only below the limit: with a maximum of 5 and
    // 5 registered, the next look comes an interval later.
    if (static_cast<int>(units.Monsters().size()) < field.maxMonsterCount && templates > 0) {
        // The upper bound is left out, so three templates give an index of 0, 1 or 2. The count
        // was tested above, so the range is not empty.
        const int index = engine::World::Current().random().Range(0, templates);
        const engine::TemplateRef& source = field.monsterPrefabs[static_cast<std::size_t>(index)];
        if (source != nullptr) {
            const engine::Vector3 at = FieldPositionHelper::GetRandomFieldPosition(field.terrainSize, field.spawnMargin);
            (void)AutoObjectPoolManager::Instance().Spawn(source, at, engine::Quaternion::identity());
        }
    }
    // Counted from now and not from the missed due time, so a long frame brings no burst: due at
    // 10 with an interval of 3, a frame at 14 sets 17, not 13. It also moves on when the field was
    // full or the template empty.
    nextMonsterSpawnTime = now + field.spawnInterval;
}

void FieldManager::UpdateBotReplacement() {
    IFieldSpawnSystem* spawn = SpawnSystem();
    if (spawn == nullptr || spawn->CurrentBotCount() < 1) return;
    // Measured from the spawn system's own stamp of the last replacement, so this class keeps no
    // second clock for it.
    if (engine::Time::time() - spawn->LastBotReplacementTime() < kBotReplacementInterval) return;
    // The routine can last several frames, and this test runs in each of them; without it a second
    // replacement could start beside the first.
    if (spawn->IsReplacingBot() || !spawn->HasUnspawnedUsers()) return;
    StartRoutine(spawn->TryReplaceSingleBot());
}

// --- Saves and the end of the scene. ---

void FieldManager::SaveCurrentHeroState() {
    if (IFieldStatePersistence* saves = Persistence()) saves->SaveCurrentHeroState();
}

// Stores what must not wait for the next timer: the hero's state, and a PvP mode that
// TogglePvPMode scheduled and that is not yet saved. UpdateTimers runs only from Update, which may
// not come again once the player has left.
void FieldManager::SaveOnLeave() {
    if (IFieldStatePersistence* saves = Persistence()) {
        saves->SaveCurrentHeroState();
        saves->ForceSavePvPModeIfPending();
    }
}

void FieldManager::OnApplicationPause(bool paused) {
    if (paused) SaveOnLeave();
}

void FieldManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveOnLeave();
}

void FieldManager::OnApplicationQuit() {
    // The save comes before the releases, so that code reached from it can still find the manager.
    SaveOnLeave();
    engine::Service<FieldManager>::Release(*this);
    engine::Service<ICombatFieldManager>::Release(*this);
    engine::Service<IFieldManager>::Release(*this);
}

void FieldManager::OnDestroy() {
    if (!isRegistered) return;  // a duplicate that never ran
    // Ended before the teardown, so that no party event reaches a session whose hero and units are
    // going.
    partyEvents.Unsubscribe();
    // Must come before ClearField and the destruction of the hero, while there is still a hero to
    // read the state from.
    SaveCurrentHeroState();
    ClearField();
    if (FieldBGMSystem* music = BGMSystem()) music->StopBGM();
    // The hero was created as an object of its own and not under the manager, so it would not go
    // with the manager's object.
    if (engine::GameObject* hero = playerHeroObject.Get()) engine::Destroy(hero);
    ForgetPlayerHero();
    engine::Service<FieldManager>::Release(*this);
    engine::Service<ICombatFieldManager>::Release(*this);
    engine::Service<IFieldManager>::Release(*this);
}

// --- The local player's hero. ---

void FieldManager::ForgetPlayerHero() {
    // The object reference and the registry's player entry describe the same hero and are cleared
    // together; with only one of them cleared, ChangeHero and the combat code would disagree about
    // whether there is a hero.
    playerHeroObject.Reset();
    units.SetPlayerHero(nullptr);
}

// Builds the player's hero from the current record: template, record and index, skills, stats,
// then the services that follow it. It replaces a hero that is still there, after saving its
// state. Without a usable template it warns and returns, and the field goes on without a hero.
void FieldManager::SpawnPlayerHero() {
    if (engine::GameObject* old = playerHeroObject.Get()) {
        SaveCurrentHeroState();
        engine::Destroy(old);
        ForgetPlayerHero();
    }
    DataManager* hub = DataManager::Instance();
    const std::shared_ptr<HeroData> record = hub != nullptr ? hub->GetCurrentHero() : nullptr;
    // Without a record kind 0 is asked for; if the catalogue has no template for it, the warning
    // below ends the spawn.
    const int heroId = record != nullptr ? record->heroUniqueId : 0;
    const HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    const int heroIndex = roster != nullptr ? roster->LastUsedHeroIndex() : 0;

    const HeroManager* catalogue = HeroManager::Instance();
    const engine::TemplateRef source = catalogue != nullptr ? catalogue->GetHeroPrefab(heroId) : nullptr;
    if (source == nullptr) {
        engine::Log::Warning("field: the current hero (kind {}, roster index {}) has no template; the field runs without the player's hero",
                             heroId, heroIndex);
        return;
    }
    engine::GameObject& object = engine::Instantiate(*source, engine::Vector3::zero(), source->root().rotation);
    auto* hero = object.GetComponent<HeroProcessor>();
    if (hero == nullptr) {
        engine::Log::Warning("field: the template of hero kind {} has no hero root; the field runs without the player's hero",
                             heroId);
        // Nothing refers to the new object yet, so it has to be destroyed here or it would stay in
        // the scene.
        engine::Destroy(object);
        return;
    }
    playerHeroObject = &object;
    // The record, index and type are set before the hero is registered, so that code finding it
    // through the registry sees whose hero it is.
    hero->SetHeroData(record);
    hero->SetHeroDataIndex(heroIndex);
    hero->SetHeroType(game::HeroType::LocalPlayer);
    units.SetPlayerHero(hero);
    // `catalogue` needs no null test here, because the template that got this far came from it.
    if (const HeroInfo* entry = catalogue->GetHeroInfo(heroId); entry != nullptr && entry->MotionConfig() != nullptr) {
        if (BaseHeroMotion* motion = hero->Motion()) motion->SetMotionConfig(entry->MotionConfig());
    }
    ApplyHeroSkills(*hero, record.get());
    // Follows the record and the skills, so that the stats are computed with both in place.
    hero->RecalculateStats();
    if (StatManager* stats = StatManager::Instance()) stats->SummonHero(hero->GetHeroClass(), heroId, heroIndex);
    if (hub != nullptr && hub->CurrentUserData() != nullptr && hub->CurrentUserData()->field != nullptr) {
        // Takes the mode kept in the user data and announces it even when it has not changed,
        // since the hero object is new to the listeners.
        isPvPModeActive = hub->CurrentUserData()->field->pvpModeActive;
        PvPModeChangedEvent::Get().Raise(isPvPModeActive);
    }
    if (IFollowCamera* camera = IFollowCamera::Instance()) camera->SetTarget(&hero->transform());
    hero->CalculateCombatPower();
    // Comes last, once the skills, the stats and the combat power have been worked out.
    if (IFieldStatePersistence* saves = Persistence()) saves->SaveFieldHeroDataToDatabaseAsync();
}

void FieldManager::ChangeHero() {
    // SpawnPlayerHero raises events, and a handler that asks for another change meanwhile would
    // replace a hero that is only half set up.
    if (isChangingHero) return;
    HeroProcessor* hero = units.PlayerHero();
    // A dead hero is not exchanged; the call has no effect until it lives again.
    if (hero != nullptr && hero->IsDead()) return;
    engine::GameObject* object = playerHeroObject.Get();
    // With no hero there is no place to keep, so the new one simply stays at the origin.
    if (hero == nullptr || object == nullptr) {
        SpawnPlayerHero();
        return;
    }
    isChangingHero = true;
    // Read before the old object is destroyed, since the new hero is created at the origin and is
    // moved back to this place below.
    const engine::Vector3 position = object->transform().position();
    const engine::Quaternion rotation = object->transform().rotation();
    engine::Destroy(object);
    // With the old hero forgotten, SpawnPlayerHero finds none to replace and goes straight to
    // building the new one.
    ForgetPlayerHero();
    SpawnPlayerHero();
    if (engine::GameObject* replacement = playerHeroObject.Get()) {
        replacement->transform().SetPositionAndRotation(position, rotation);
    }
    isChangingHero = false;
    const IPartyManager* party = IPartyManager::Instance();
    // The party is tied to a hero object, and that object is new, so the spawn system is given the
    // replacement to restore the group. This is skipped when the spawn failed.
    HeroProcessor* replacement = units.PlayerHero();
    if (party != nullptr && party->IsInParty() && replacement != nullptr) {
        if (IFieldSpawnSystem* spawn = SpawnSystem()) spawn->RestoreLocalPartyGroup(*replacement);
    }
}

void FieldManager::ApplyHeroSkills(HeroProcessor& hero, const HeroData* heroData) const {
    if (heroData == nullptr || heroData->skills.empty()) return;
    // Only skills in the hero kind's learnable table are given. With a record of skill 1 at level
    // 3 and skill 9 at level 2, and a table that has only skill 1, the hero gets skill 1 at level
    // 3. Without a catalogue or table the set stays empty and no skill is added.
    std::set<SkillId> learnable;
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* entry = catalogue != nullptr ? catalogue->GetHeroData(heroData->heroUniqueId) : nullptr;
    if (const HeroSkillData* table = entry != nullptr ? entry->SkillData() : nullptr) {
        for (const auto& learnableSkill : table->GetAllLearnableSkills()) {
            if (learnableSkill != nullptr && learnableSkill->skillData != nullptr) {
                learnable.insert(learnableSkill->skillData->skillId);
            }
        }
    }
    SkillManager* skills = SkillManager::Instance();
    for (const auto& [skillId, level] : heroData->skills) {
        const auto id = static_cast<SkillId>(skillId);
        if (!learnable.contains(id) || skills == nullptr) continue;
        if (auto skill = skills->GetSkillData(id)) hero.AddSkill(std::move(skill), level);
    }
}

void FieldManager::ForceRecalculatePlayerStats() {
    if (HeroProcessor* hero = units.PlayerHero()) hero->RecalculateStats();
}

void FieldManager::TogglePvPMode() {
    isPvPModeActive = !isPvPModeActive;
    PvPModeChangedEvent::Get().Raise(isPvPModeActive);
    if (const DataManager* hub = DataManager::Instance();
        hub != nullptr && hub->CurrentUserData() != nullptr && hub->CurrentUserData()->field != nullptr) {
        // SpawnPlayerHero reads the mode back from here, so a hero change keeps what the player
        // chose.
        hub->CurrentUserData()->field->pvpModeActive = isPvPModeActive;
    }
    IFieldStatePersistence* saves = Persistence();
    if (saves != nullptr) saves->SaveFieldHeroDataToDatabaseAsync();
    // The controller of a dead hero is not told of the change.
    if (HeroProcessor* hero = units.PlayerHero(); hero != nullptr && !hero->IsDead()) {
        if (HeroCombatController* combat = hero->CombatController()) combat->OnPvPModeChanged(isPvPModeActive);
    }
    // Only a party leader's toggle carries over to the party members run on this side.
    if (const IPartyManager* party = IPartyManager::Instance(); party != nullptr && party->IsPartyLeader()) {
        ApplyPvPModeToLocalParty(isPvPModeActive);
    }
    // The hero's field record is written at once above, while the mode itself is scheduled;
    // SaveOnLeave forces it out if it is still pending.
    if (saves != nullptr) saves->SchedulePvPModeSave();
}

void FieldManager::ApplyPvPModeToLocalParty(bool flag) {
    // The combat controllers may drop targets; the registry itself is not changed meanwhile.
    const std::vector<engine::Ref<HeroProcessor>> heroes = units.Heroes().Entries();
    for (const engine::Ref<HeroProcessor>& entry : heroes) {
        HeroProcessor* hero = entry.Get();
        if (hero == nullptr || hero->HeroType() != game::HeroType::LocalPartyMember) continue;
        // The hero's own flag is set before its controller is told, so that the controller finds
        // the new mode if it asks the hero.
        hero->SetPvPMode(flag);
        if (HeroCombatController* combat = hero->CombatController()) combat->OnPvPModeChanged(flag);
    }
}

// --- The party service's events. ---

void FieldManager::HandleFieldPartyEvent(PartyEventType type, const std::string& nickname) {
    // May be null; the player's party colour and the PvP event below do not depend on it.
    IFieldSpawnSystem* spawn = SpawnSystem();
    switch (type) {
        case PartyEventType::Created:
            RefreshPlayerPartyColor();
            break;
        case PartyEventType::Joined:
            if (spawn != nullptr) spawn->HandlePartyJoin();
            RefreshPlayerPartyColor();
            // The mode has not changed. It is announced again because joining or leaving changes
            // who belongs to the party, and listeners get a chance to look again.
            PvPModeChangedEvent::Get().Raise(isPvPModeActive);
            break;
        case PartyEventType::Disbanded:
        case PartyEventType::Left:
        case PartyEventType::Kicked:
            // A disband or a leave also arrives as Kicked: the leave finds nothing left the second time.
            if (spawn != nullptr) spawn->HandlePartyLeave();
            RefreshPlayerPartyColor();
            PvPModeChangedEvent::Get().Raise(isPvPModeActive);
            break;
        case PartyEventType::MemberJoined:
            // Another member's coming or going touches only that member's hero; the player's own
            // colour depends on being in a party at all.
            if (spawn != nullptr) spawn->SpawnSinglePartyMember(nickname);
            break;
        case PartyEventType::MemberLeft:
        case PartyEventType::MemberKicked:
            if (spawn != nullptr) spawn->RemoveSinglePartyMember(nickname);
            break;
        // Invitations change nothing on the field until they lead to one of the events above.
        case PartyEventType::InviteSent:
        case PartyEventType::InviteReceived:
        case PartyEventType::InviteAccepted:
        case PartyEventType::InviteRejected:
        case PartyEventType::InviteExpired:
            break;
    }
}

void FieldManager::RefreshPlayerPartyColor() {
    HeroProcessor* hero = units.PlayerHero();
    HeroStatusBar* bar = hero != nullptr ? hero->StatusBar() : nullptr;
    if (bar == nullptr) return;
    const IPartyManager* party = IPartyManager::Instance();
    // Without a party service the player counts as being in no party.
    bar->ForceUpdatePartyColor(party != nullptr && party->IsInParty());
}

}  // namespace game
