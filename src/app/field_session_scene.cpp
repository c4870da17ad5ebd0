// The field scene's session objects.
#include "app/field_session_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "field/field_content.h"
#include "field/field_manager.h"
#include "field/gold_rate_tracker.h"
#include "field/party_group_manager.h"
#include "persistence/stat_manager.h"

namespace app {

void BuildFieldSession() {
    engine::GameObject& object = engine::GameObject::Create("FieldManager");
    object.SetActive(false);  // every authored field set before the manager wakes
    auto& music = object.AddComponent<engine::AudioSource>();
    music.loop = true;
    music.playOnAwake = false;
    auto& manager = object.AddComponent<game::FieldManager>();
    // The manager is given a pointer to the source on its own object, so the source has to be
    // added before this line.
    manager.bgmAudioSource = &music;
    // Without field content in the current world these fields keep the manager's own defaults, and
    // the object is still activated below.
    if (const game::FieldContent* content = game::FieldContent::Of(engine::World::Current())) {
        manager.fieldDatabase = content->fieldDatabase;
        manager.terrainPrefabs = content->terrainPrefabs;
        manager.bgmClips = content->bgmClips;
        manager.prioritySpawnNicknamesEditor = content->prioritySpawnNicknames;
        manager.enablePrioritySpawnEditor = content->enablePrioritySpawn;
    }
    object.SetActive(true);
    engine::GameObject::Create("GoldRateTracker").AddComponent<game::GoldRateTracker>();
    engine::GameObject::Create("PartyGroupManager").AddComponent<game::PartyGroupManager>();
    // A stat manager that already exists is kept, so a second one is not made beside it. The other
    // objects are created on each call, so this should run once per scene being built.
    if (game::StatManager::Instance() == nullptr) engine::GameObject::Create("StatManager").AddComponent<game::StatManager>();
}

}  // namespace app
