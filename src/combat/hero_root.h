// What the combat managers read of a hero unit: the root component of a hero object implements
// this (HeroProcessor), so a manager given an attacking object finds it with
// `GetComponent<IHeroRoot>()`; an object without it (a monster) is no hero.
#pragma once

#include "combat/hero_type.h"

namespace game {

class IHeroRoot {
public:
    virtual ~IHeroRoot() = default;
    // The kind of this hero on the field.
    [[nodiscard]] virtual game::HeroType HeroType() const = 0;

protected:
    IHeroRoot() = default;
    IHeroRoot(const IHeroRoot&) = default;
    IHeroRoot& operator=(const IHeroRoot&) = default;
};

}  // namespace game
