// The field's live lists.
#include "combat/field_units.h"

#include "combat/hero_processor.h"
#include "combat/monster_processor.h"

namespace game {

// Forwards joins and leaves to the two lists, which refuse duplicates. The player hero is kept
// apart from them: leaving the hero list does not clear it, and registering a listed local hero
// sets it again.
void FieldUnits::RegisterHero(HeroProcessor& hero) {
    heroes.Add(hero);
    if (IsLocalPlayer(hero.HeroType())) playerHero = &hero;
}

void FieldUnits::UnregisterHero(HeroProcessor& hero) { heroes.Remove(hero); }

HeroProcessor* FieldUnits::PlayerHero() const { return playerHero.Get(); }

void FieldUnits::SetPlayerHero(HeroProcessor* hero) { playerHero = hero; }

void FieldUnits::RegisterMonster(MonsterProcessor& monster) { monsters.Add(monster); }

void FieldUnits::UnregisterMonster(MonsterProcessor& monster) { monsters.Remove(monster); }

}  // namespace game
