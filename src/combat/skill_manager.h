// The game's skill catalogue (skill id to skill) and the point where a hero's cast takes effect.
// A component on the program's catalogues object, kept across scene loads: the first to awake
// registers itself, a duplicate destroys its object. Built without entries it takes the world's
// installed content (GameContent::Install) when it awakes.
//
// ExecuteSkill runs at the skill moment of the caster's cast animation: it starts the cooldown,
// plays the skill sound and hands the cast by skill id to one of the three executors, which
// place a pooled effect object that carries the cast out over time.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "rules/fwd.h"
#include "rules/skill_data.h"
#include "rules/skill_types.h"

namespace engine {
class GameObject;
}

namespace game {

class HeroProcessor;
class SkillInstance;

class SkillManager : public engine::Component {
public:
    static constexpr const char* kObjectName = "SkillManager";

    // A catalogue of the world's installed content, taken when it awakes.
    SkillManager() = default;
    // A catalogue of these entries.
    explicit SkillManager(std::vector<std::shared_ptr<const SkillData>> skills);

    // Authored, in order; an absent entry is skipped, and of two entries of an id the first wins.
    std::vector<std::shared_ptr<const SkillData>> allSkills;

    // The registered catalogue; else one found in the loaded scenes; else, unless the world is
    // quitting, a new object carrying one. Null while quitting and without a current world.
    [[nodiscard]] static SkillManager* Instance();

    // Builds the catalogue when needed.
    [[nodiscard]] std::shared_ptr<const SkillData> GetSkillData(SkillId skillId);
    // Every present entry of allSkills in order; the class is not consulted.
    [[nodiscard]] std::vector<std::shared_ptr<const SkillData>> GetAvailableSkillsForClass(HeroClass heroClass);
    // Once per manager.
    void BuildCatalogue();

    // The cast's effect: the cooldown starts (also when nothing else happens), the skill sound
    // plays, and the skill's executor places its effect. `target` may be none.
    virtual void ExecuteSkill(HeroProcessor* caster, SkillInstance* skill, engine::GameObject* target);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void PlaySkillSound(HeroProcessor& caster, const SkillData& skill, const engine::GameObject* target);

    bool authored = false;
    bool built = false;
    std::unordered_map<SkillId, std::shared_ptr<const SkillData>> catalogue;
};

}  // namespace game
