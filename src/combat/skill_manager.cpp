// The skill catalogue and the dispatch of a cast.
#include "combat/skill_manager.h"

#include <utility>

#include "combat/combat_sound_manager.h"
#include "combat/hero_processor.h"
#include "combat/skill_executors.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "rules/enum_names.h"
#include "rules/game_content.h"
#include "rules/skill_instance.h"

namespace game {

// Setting authored makes Awake keep this list, even an empty one, instead of replacing it with the
// installed content.
SkillManager::SkillManager(std::vector<std::shared_ptr<const SkillData>> skills)
    : allSkills(std::move(skills)), authored(true) {}

// The lookup goes from the cheapest source to the last resort: the registered manager, then one
// present in the scenes but not registered, then a new object.
SkillManager* SkillManager::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) return nullptr;
    if (SkillManager* found = engine::Service<SkillManager>::Find(*world)) return found;
    // This is tested after the registered lookup, so a manager that is still registered is
    // returned even while quitting; only the search and the creation are held back.
    if (world->isQuitting()) return nullptr;
    if (SkillManager* found = engine::Service<SkillManager>::FindInScenes(*world)) return found;
    return &engine::GameObject::Create(kObjectName).AddComponent<SkillManager>();
}

void SkillManager::Awake() {
    if (!engine::Service<SkillManager>::Register(*this)) {
        // Returning right after this keeps the duplicate from taking content or building a
        // catalogue of its own.
        engine::Destroy(gameObject());  // a duplicate: the first catalogue stays in charge
        return;
    }
    if (!authored) {
        // Without installed content the list stays as it is, and the build below then simply makes
        // a catalogue of whatever it holds, possibly nothing.
        if (const GameContent* content = GameContent::Of(world())) allSkills = content->skills;
    }
    BuildCatalogue();
}

void SkillManager::OnDestroy() { engine::Service<SkillManager>::Release(*this); }

// The registration is given up at quit as well as on destruction, so the service does not hand out
// this manager during shutdown.
void SkillManager::OnApplicationQuit() { engine::Service<SkillManager>::Release(*this); }

void SkillManager::BuildCatalogue() {
    // Entries added to allSkills after the first build do not reach GetSkillData, although
    // GetAvailableSkillsForClass, which reads the list itself, does return them.
    if (built) return;
    catalogue.clear();
    for (const std::shared_ptr<const SkillData>& skill : allSkills) {
        // try_emplace leaves an existing key alone, which is what makes the first of two entries
        // with the same id win.
        if (skill != nullptr) catalogue.try_emplace(skill->skillId, skill);
    }
    built = true;
}

std::shared_ptr<const SkillData> SkillManager::GetSkillData(SkillId skillId) {
    BuildCatalogue();
    const auto it = catalogue.find(skillId);
    // An id without an entry gives null, so callers have to check the result.
    return it != catalogue.end() ? it->second : nullptr;
}

// This walks the list and not the catalogue: it keeps the authored order, and two entries sharing
// an id are both returned.
std::vector<std::shared_ptr<const SkillData>> SkillManager::GetAvailableSkillsForClass(HeroClass) {
    BuildCatalogue();
    std::vector<std::shared_ptr<const SkillData>> skills;
    for (const std::shared_ptr<const SkillData>& skill : allSkills) {
        if (skill != nullptr) skills.push_back(skill);
    }
    return skills;
}

void SkillManager::PlaySkillSound(HeroProcessor& caster, const SkillData& skill, const engine::GameObject* target) {
    // A negative index means the skill has no sound.
    if (skill.skillSoundIndex < 0) return;
    CombatSoundManager* sound = CombatSoundManager::Instance();
    if (sound == nullptr) return;
    // A sound position not handled below plays at the world origin.
    engine::Vector3 at = engine::Vector3::zero();
    switch (skill.soundPosition) {
    case SoundPlayPosition::Caster:
    case SoundPlayPosition::Impact:
        at = caster.transform().position();
        break;
    case SoundPlayPosition::Target:
        // A cast without a target falls back to the caster's position.
        at = target != nullptr ? target->transform().position() : caster.transform().position();
        break;
    default:
        break;
    }
    sound->PlaySkillSound(skill.skillSoundIndex, at, 1.0f);
}

void SkillManager::ExecuteSkill(HeroProcessor* caster, SkillInstance* skill, engine::GameObject* target) {
    // These checks come before Use, so a call without a caster, a skill or its data starts no
    // cooldown.
    if (caster == nullptr || skill == nullptr || skill->skillData == nullptr) return;
    // The cooldown starts whatever the cast does from here on.
    skill->Use(*caster);
    const SkillData& data = *skill->skillData;
    PlaySkillSound(*caster, data, target);
    // The skill id alone chooses the operation. A new id needs a case here; without one the cast
    // ends in the warning, with its cooldown started and its sound requested.
    switch (data.skillId) {
    case SkillId::HPRecovery:
        RecoverySkillExecutor::ExecuteHPRecovery(*caster, *skill);
        break;
    case SkillId::MPRecovery:
        RecoverySkillExecutor::ExecuteMPRecovery(*caster, *skill);
        break;
    case SkillId::PowerShot:
    case SkillId::Strike:
        // The target is passed on unchecked because the executor itself turns away a null, dead or
        // inactive one.
        DamageSkillExecutor::ExecuteSingleTargetDamage(*caster, *skill, target);
        break;
    case SkillId::JudgementRay:
    case SkillId::ToxicCloud:
    case SkillId::CurseOfWeakness:
    case SkillId::DivinePunishment:
    case SkillId::MeteorFall:
        // The executor takes a point, so the target must be checked before its position is read;
        // without a target no area effect is placed.
        if (target != nullptr) DamageSkillExecutor::ExecuteAreaDamage(*caster, *skill, target->transform().position());
        break;
    case SkillId::BlessingOfLife:
        BuffSkillExecutor::ExecuteAreaHeal(*caster, *skill, target);
        break;
    case SkillId::SmokeScreen:
        BuffSkillExecutor::ExecuteAreaBuff(*caster, *skill, target);
        break;
    default:
        engine::Log::Warning("skill {}: no cast operation for this skill id", ToString(data.skillId));
        break;
    }
}

}  // namespace game
