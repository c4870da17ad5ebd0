// The skill catalogue and the entry point through which a cast skill takes effect. The hero's
// animation driver calls ExecuteSkill at the cast animation's skill moment. The catalogue and
// the executors come with the skill execution; until then a skill that reaches its moment does
// nothing more.
#pragma once

#include "engine/component.h"
#include "rules/skill_instance.h"

namespace engine {
class GameObject;
}

namespace game {

class HeroProcessor;

class SkillManager : public engine::Component {
public:
    SkillManager() = default;

    // The registered manager; else one found in the loaded scenes; else a new one on an object of
    // its own. None while the world is quitting.
    [[nodiscard]] static SkillManager* Instance();

    // The cast of `skill` by `caster` takes effect against `target` (the caster itself for a skill
    // on the self; may be none).
    virtual void ExecuteSkill(HeroProcessor* caster, SkillInstance* skill, engine::GameObject* target);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
