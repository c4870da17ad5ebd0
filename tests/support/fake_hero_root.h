// A stand-in hero root for the combat managers' tests: an object that says which kind of hero
// it is, as the hero unit's root will.
#pragma once

#include "combat/hero_root.h"
#include "engine/component.h"

namespace testing_support {

class FakeHeroRoot : public engine::Component, public game::IHeroRoot {
public:
    explicit FakeHeroRoot(game::HeroType type = game::HeroType::LocalPlayer) : type_(type) {}
    [[nodiscard]] game::HeroType HeroType() const override { return type_; }
    void SetHeroType(game::HeroType type) { type_ = type; }

private:
    game::HeroType type_;
};

}  // namespace testing_support
