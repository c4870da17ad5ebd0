// What the skill tooltip tells the screen that selected a skill when it hides: the hero detail
// panel implements it, and the tooltip finds it among the scene's components.
#pragma once

namespace game {

class ISkillSelectionHolder {
public:
    virtual ~ISkillSelectionHolder() = default;
    // The tooltip was hidden: the skill it described is no longer selected.
    virtual void ClearSkillSelectionFromTooltip() = 0;
};

}  // namespace game
