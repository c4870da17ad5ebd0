// The floating numbers of combat: damage, critical damage, damage over time, HP and MP recovery,
// and short texts (a miss), each above the unit and coloured by the kind of damage, drawn by the
// platform's floating-number display. It decides per attacker whether a number shows at all: the
// player may switch off the numbers of the own hero and of the own party members (two stored
// toggles); numbers of other players' heroes and of bots never show. One per scene.
#pragma once

#include <string_view>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/vector3.h"
#include "platform/floating_numbers.h"
#include "rules/fwd.h"

namespace engine {
class GameObject;
}

namespace game {

// Where numbers show (offsets added to the unit's position; up is (0, 1, 0)) and their colours by
// damage type, as authored.
struct DamageNumberStyle {
    engine::Vector3 normalOffset = engine::Vector3::up() * 0.55f;  // ordinary numbers and texts
    engine::Vector3 criticalOffset = engine::Vector3::up() * 0.65f;
    engine::Vector3 dotOffset = engine::Vector3::up() * 0.75f;
    engine::Vector3 hpRecoveryOffset = engine::Vector3::up() * 2.0f;
    engine::Vector3 mpRecoveryOffset = engine::Vector3::up() * 2.0f;
    engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color lightColor{1.0f, 1.0f, 0.0f, 1.0f};
    engine::Color poisonColor{0.431f, 1.0f, 0.0f, 1.0f};
    engine::Color purpleColor{0.431f, 0.0f, 1.0f, 1.0f};
    engine::Color fireColor{1.0f, 0.216f, 0.0f, 1.0f};
};

class DamageNumberManager : public engine::Component, public DamageNumberStyle {
public:
    DamageNumberManager() = default;

    // Authored number templates (the offsets and colours are the style's).
    platform::FloatingNumberTemplateRef normalPrefab;
    platform::FloatingNumberTemplateRef criticalPrefab;
    platform::FloatingNumberTemplateRef dotPrefab;
    platform::FloatingNumberTemplateRef hpRecoveryPrefab;
    platform::FloatingNumberTemplateRef mpRecoveryPrefab;
    bool enableDamageNumbers = true;  // the master switch of this run, never stored

    // The registered manager; when none is registered, the first one found (then registered).
    [[nodiscard]] static DamageNumberManager* Instance();

    // One number at the unit's position; `attacker` is the object that caused it (none: shown).
    // Each returns what was shown, or none.
    platform::FloatingNumberRef SpawnDamage(const engine::Vector3& position, int damage, DamageType type,
                                            bool isCritical, bool isDoT);
    platform::FloatingNumberRef SpawnDamage(const engine::Vector3& position, int damage, DamageType type,
                                            float additionalYOffset, bool isCritical, bool isDoT);
    platform::FloatingNumberRef SpawnDamage(const engine::Vector3& position, int damage, DamageType type,
                                            float additionalYOffset, bool isCritical, bool isDoT,
                                            const engine::GameObject* attacker);
    // One text in the ordinary template.
    platform::FloatingNumberRef SpawnText(const engine::Vector3& position, std::string_view text, DamageType type);
    platform::FloatingNumberRef SpawnText(const engine::Vector3& position, std::string_view text, DamageType type,
                                          float additionalYOffset);
    platform::FloatingNumberRef SpawnText(const engine::Vector3& position, std::string_view text, DamageType type,
                                          float additionalYOffset, const engine::GameObject* attacker);

    void SetDamageNumberEnabled(bool enabled) { enableDamageNumbers = enabled; }
    [[nodiscard]] bool IsDamageNumberEnabled() const { return enableDamageNumbers; }
    // Set the toggle and store it (1 or 0).
    void SetLocalHeroDamageEnabled(bool enabled);
    void SetPartyHeroDamageEnabled(bool enabled);
    [[nodiscard]] bool IsLocalHeroDamageEnabled() const { return localHeroDamageEnabled; }
    [[nodiscard]] bool IsPartyHeroDamageEnabled() const { return partyHeroDamageEnabled; }
    // Reads both toggles (on when 1; 1 when absent).
    void LoadDamageSettings();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] bool ShowsFor(const engine::GameObject* attacker) const;
    void ApplyDamageColor(platform::FloatingNumber& number, DamageType type) const;
    static engine::Vector3 At(const engine::Vector3& position, const engine::Vector3& offset, float additionalYOffset);

    bool localHeroDamageEnabled = true;
    bool partyHeroDamageEnabled = true;
};

}  // namespace game
