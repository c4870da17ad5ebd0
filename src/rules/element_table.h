// The element damage multipliers (attacking element against defending element), with each
// element's display name and colour. Fire beats Ice, Ice beats Lightning, Lightning beats Fire;
// every element does a little more against Chaos, and Chaos more against everything.
#pragma once

#include <string_view>

#include "platform/localization.h"
#include "engine/color.h"
#include "rules/fwd.h"

namespace game {

class ElementTable {
public:
    // The table entry; a value outside the five elements counts as neutral (1.0). The damage
    // formulas consult it only when both elements are not None.
    [[nodiscard]] static float GetDamageMultiplier(ElementType attacker, ElementType defender);
    // Grey for None and any value outside the elements.
    [[nodiscard]] static engine::Color GetElementColor(ElementType element);
    // The element's name in the current display language; a neutral name for None and any value
    // outside the elements.
    [[nodiscard]] static std::string_view GetElementName(ElementType element);
    [[nodiscard]] static std::string_view GetElementName(ElementType element, platform::TextLanguage language);
};

}  // namespace game
