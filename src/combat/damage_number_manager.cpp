// Which combat numbers show, where and in which colour.
#include "combat/damage_number_manager.h"

#include "combat/hero_root.h"
#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/service.h"
#include "engine/world.h"

namespace game {

// Decides whether a combat number or text appears, then passes it to the world's floating-number
// display. The shorter SpawnDamage and SpawnText overloads end in the longest one, which asks
// ShowsFor first, chooses template and position, spawns, and colours what was spawned. The two
// hero toggles are read from the preferences in Awake and written back by their setters, so the
// check at each spawn uses the fields alone.
DamageNumberManager* DamageNumberManager::Instance() {
    return engine::Service<DamageNumberManager>::FindInScenes();
}

void DamageNumberManager::Awake() {
    if (!engine::Service<DamageNumberManager>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    // Reached only by the manager that registered; one that fails to register destroys its object
    // and leaves its toggles at their defaults.
    LoadDamageSettings();
}

void DamageNumberManager::OnDestroy() { engine::Service<DamageNumberManager>::Release(*this); }

void DamageNumberManager::LoadDamageSettings() {
    const engine::Preferences& preferences = engine::Preferences::Current();
    localHeroDamageEnabled = preferences.GetInt(PreferenceKeys::LocalHeroDamageNumbers, 1) == 1;
    partyHeroDamageEnabled = preferences.GetInt(PreferenceKeys::PartyHeroDamageNumbers, 1) == 1;
}

void DamageNumberManager::SetLocalHeroDamageEnabled(bool enabled) {
    // The field is what ShowsFor reads, so the change counts from the next spawn on; numbers
    // already on screen are not touched.
    localHeroDamageEnabled = enabled;
    engine::Preferences::Current().SetInt(PreferenceKeys::LocalHeroDamageNumbers, enabled ? 1 : 0);
}

void DamageNumberManager::SetPartyHeroDamageEnabled(bool enabled) {
    partyHeroDamageEnabled = enabled;
    engine::Preferences::Current().SetInt(PreferenceKeys::PartyHeroDamageNumbers, enabled ? 1 : 0);
}

// The attacker decides, not the unit that was hit: a monster's blow on the local hero shows even
// with both toggles off. Only the master switch overrules that.
bool DamageNumberManager::ShowsFor(const engine::GameObject* attacker) const {
    if (!enableDamageNumbers) return false;
    const IHeroRoot* hero = attacker != nullptr ? attacker->GetComponent<IHeroRoot>() : nullptr;
    if (hero == nullptr) return true;  // no attacker, or no hero (a monster)
    switch (hero->HeroType()) {
        case HeroType::LocalPlayer:
            return localHeroDamageEnabled;
        case HeroType::LocalPartyMember:
            return partyHeroDamageEnabled;
        case HeroType::OtherPlayer:
        case HeroType::OtherPartyMember:
        case HeroType::Bot:
            return false;
    }
    // Reached only by a value outside the listed hero kinds, which is then hidden.
    return false;
}

engine::Vector3 DamageNumberManager::At(const engine::Vector3& position, const engine::Vector3& offset,
                                        float additionalYOffset) {
    // The two heights add up: a unit at y 1 with the normal offset of 0.55 and an extra 0.3 gives
    // a number at y 1.85.
    return (position + offset) + engine::Vector3(0.0f, additionalYOffset, 0.0f);
}

void DamageNumberManager::ApplyDamageColor(platform::FloatingNumber& number, DamageType type) const {
    switch (type) {
        case DamageType::Normal:
            number.SetColor(normalColor);
            break;
        case DamageType::Light:
            number.SetColor(lightColor);
            break;
        case DamageType::Poison:
            number.SetColor(poisonColor);
            break;
        case DamageType::Purple:
            number.SetColor(purpleColor);
            break;
        case DamageType::Fire:
            number.SetColor(fireColor);
            break;
        // SpawnDamage returns before colouring for these two types, so they arrive here only
        // through SpawnText.
        case DamageType::HPRecovery:
        case DamageType::MPRecovery:
            break;  // the template keeps its own colour
    }
}

platform::FloatingNumberRef DamageNumberManager::SpawnDamage(const engine::Vector3& position, int damage, DamageType type,
                                                             bool isCritical, bool isDoT) {
    // With no attacker given, the hero toggles do not apply and only the master switch can hide
    // the number.
    return SpawnDamage(position, damage, type, 0.0f, isCritical, isDoT, nullptr);
}

platform::FloatingNumberRef DamageNumberManager::SpawnDamage(const engine::Vector3& position, int damage, DamageType type,
                                                             float additionalYOffset, bool isCritical, bool isDoT) {
    return SpawnDamage(position, damage, type, additionalYOffset, isCritical, isDoT, nullptr);
}

platform::FloatingNumberRef DamageNumberManager::SpawnDamage(const engine::Vector3& position, int damage, DamageType type,
                                                             float additionalYOffset, bool isCritical, bool isDoT,
                                                             const engine::GameObject* attacker) {
    if (!ShowsFor(attacker)) return nullptr;
    platform::FloatingNumberDisplay& display = platform::FloatingNumberDisplay::Of(world());
    // Recovery is settled before the other flags are looked at, so isCritical and isDoT change
    // nothing for it and the number is never recoloured.
    if (type == DamageType::MPRecovery) {
        return display.Spawn(mpRecoveryPrefab, At(position, mpRecoveryOffset, additionalYOffset), damage);
    }
    if (type == DamageType::HPRecovery) {
        return display.Spawn(hpRecoveryPrefab, At(position, hpRecoveryOffset, additionalYOffset), damage);
    }
    // Template and offset are chosen as a pair and must change together, so that a fallback to
    // another template also uses that template's height.
    const platform::FloatingNumberTemplateRef* prefab = &normalPrefab;
    const engine::Vector3* offset = &normalOffset;
    // Damage over time is tested before critical. A critical tick on a unit at y 0 shows at 0.75
    // in the dot template; with no dot template it falls to the critical one at 0.65, and with
    // neither to the normal one at 0.55.
    if (isDoT && dotPrefab) {
        prefab = &dotPrefab;
        offset = &dotOffset;
    } else if (isCritical && criticalPrefab) {
        prefab = &criticalPrefab;
        offset = &criticalOffset;
    }
    platform::FloatingNumberRef shown = display.Spawn(*prefab, At(position, *offset, additionalYOffset), damage);
    // The display may return nothing, and the reference must not be followed then.
    if (shown) ApplyDamageColor(*shown, type);
    return shown;
}

platform::FloatingNumberRef DamageNumberManager::SpawnText(const engine::Vector3& position, std::string_view text,
                                                           DamageType type) {
    return SpawnText(position, text, type, 0.0f, nullptr);
}

platform::FloatingNumberRef DamageNumberManager::SpawnText(const engine::Vector3& position, std::string_view text,
                                                           DamageType type, float additionalYOffset) {
    return SpawnText(position, text, type, additionalYOffset, nullptr);
}

platform::FloatingNumberRef DamageNumberManager::SpawnText(const engine::Vector3& position, std::string_view text,
                                                           DamageType type, float additionalYOffset,
                                                           const engine::GameObject* attacker) {
    if (!ShowsFor(attacker)) return nullptr;
    // Texts use the normal template and offset whatever the type; the type only chooses the
    // colour.
    platform::FloatingNumberRef shown = platform::FloatingNumberDisplay::Of(world()).Spawn(
        normalPrefab, At(position, normalOffset, additionalYOffset), text);
    if (shown) ApplyDamageColor(*shown, type);
    return shown;
}

}  // namespace game
