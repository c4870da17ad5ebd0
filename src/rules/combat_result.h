// The outcome of one attack, carried by value to the damaged unit.
#pragma once

#include "engine/game_object.h"
#include "engine/ref.h"
#include "rules/fwd.h"

namespace game {

struct CombatResult {
    bool IsHit = false;
    bool IsCritical = false;
    int Damage = 0;  // 0 on a miss
    game::DamageType DamageType = game::DamageType::Normal;
    bool IsPhysical = true;
    // Element of a magical hit built by Magical(); None otherwise.
    game::ElementType ElementType = game::ElementType::None;
    bool IsPvP = false;
    // The struck unit's object, set by the factories that take it; reads as none once that object
    // is destroyed.
    engine::Ref<engine::GameObject> Target;

    CombatResult() = default;
    CombatResult(bool isHit, bool isCritical, int damage, game::DamageType damageType, bool isPhysical)
        : IsHit(isHit), IsCritical(isCritical), Damage(damage), DamageType(damageType), IsPhysical(isPhysical) {}
    CombatResult(bool isHit, bool isCritical, int damage, game::DamageType damageType, bool isPhysical,
                 game::ElementType element, bool isPvP)
        : IsHit(isHit),
          IsCritical(isCritical),
          Damage(damage),
          DamageType(damageType),
          IsPhysical(isPhysical),
          ElementType(element),
          IsPvP(isPvP) {}

    [[nodiscard]] static CombatResult Miss() { return CombatResult(false, false, 0, game::DamageType::Normal, true); }
    [[nodiscard]] static CombatResult Physical(int damage, bool isCritical, bool isPvP,
                                               engine::Ref<engine::GameObject> target) {
        CombatResult result(true, isCritical, damage, game::DamageType::Normal, true, game::ElementType::None, isPvP);
        result.Target = target;
        return result;
    }
    [[nodiscard]] static CombatResult Magical(int damage, game::ElementType element, bool isCritical, bool isPvP,
                                              engine::Ref<engine::GameObject> target) {
        CombatResult result(true, isCritical, damage, game::DamageType::Normal, false, element, isPvP);
        result.Target = target;
        return result;
    }

    friend bool operator==(const CombatResult&, const CombatResult&) = default;
};

}  // namespace game
