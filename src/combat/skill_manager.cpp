// The skill entry point.
#include "combat/skill_manager.h"

#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/world.h"

namespace game {

SkillManager* SkillManager::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr || world->isQuitting()) return nullptr;
    if (SkillManager* found = engine::Service<SkillManager>::FindInScenes(*world)) return found;
    return &engine::GameObject::Create("SkillManager").AddComponent<SkillManager>();
}

void SkillManager::Awake() {
    if (!engine::Service<SkillManager>::Register(*this)) engine::Destroy(gameObject());
}

void SkillManager::OnDestroy() { engine::Service<SkillManager>::Release(*this); }

void SkillManager::ExecuteSkill(HeroProcessor*, SkillInstance*, engine::GameObject*) {}

}  // namespace game
