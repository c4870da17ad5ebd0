// The floating bar over a hero (health, mana, name, skill cool-downs). What the hero root, its
// stats and its skills call of it; the bar's drawing comes with the status bar itself, so for
// now each call changes nothing.
#pragma once

#include <string>

#include "engine/component.h"
#include "rules/skill_types.h"

namespace game {

class HeroProcessor;

class HeroStatusBar : public engine::Component {
public:
    HeroStatusBar() = default;

    // Binds the bar to the hero; `isLocal` for the local player's hero.
    virtual void Initialize(HeroProcessor* hero, bool isLocal);
    virtual void UpdateBars() {}
    virtual void UpdateNickname() {}
    virtual void UpdateNameColor() {}
    virtual void SetHostile(bool) {}
    virtual void AddOrUpdateSkillCooldown(int, const std::string&, SkillInstance&) {}
    virtual void OnHeroDeath() {}
    virtual void OnHeroRevive() {}
};

}  // namespace game
