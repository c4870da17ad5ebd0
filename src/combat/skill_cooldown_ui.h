// One cooldown icon of a hero's status bar: the icon object, its picture and countdown text, and
// the skill whose cooldown it counts down.
#pragma once

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class SkillInstance;

struct SkillCooldownUI {
    engine::Ref<engine::GameObject> uiObject;
    engine::Ref<engine::ui::Image> skillIcon;
    engine::Ref<engine::ui::Text> cooldownText;
    int skillId = 0;
    const SkillInstance* skillInstance = nullptr;  // owned by the hero's skills

    // The countdown shown for `secondsLeft`: whole seconds, rounded up.
    [[nodiscard]] static int SecondsShown(float secondsLeft);
};

}  // namespace game
