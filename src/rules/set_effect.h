// A set effect: a behaviour authored as content that a met set bonus switches on in combat.
// The combat runtime derives the concrete effects; one effect may be listed by several set
// bonuses and serves any number of heroes, so it holds no per-hero state.
#pragma once

#include <string>

namespace game {

class SetEffect {
public:
    virtual ~SetEffect() = default;

    std::string id;          // the content name, unique among set effects
    std::string effectName;  // default language
    std::string effectNameEn;
    std::string effectNameJp;
    int soundIndex = -1;           // among the combat sound player's skill sounds; negative: none
    int effectIndex = -1;          // in the hit-effect list; negative: none
    float effectYOffset = 1.0f;    // height of the visual above the hero
    float effectInterval = 1.0f;   // seconds between replays of the visual while a buff lasts

    // The effect's text for the item tooltip, in the current display language.
    [[nodiscard]] virtual std::string GetDescription() const = 0;

protected:
    SetEffect() = default;
    SetEffect(const SetEffect&) = default;
    SetEffect& operator=(const SetEffect&) = default;
};

}  // namespace game
