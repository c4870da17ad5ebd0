// The floating bar over a hero: its name in a colour that tells friend from foe and, for the local
// team, health and mana fills and a countdown icon per skill cooling down. A world-space canvas
// drawn from the main camera; it follows its hero after the frame's movement, tilts or turns to
// the camera, refreshes when the stats ask and every 60th frame, and hides while the hero is dead.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "combat/skill_cooldown_ui.h"
#include "engine/camera.h"
#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/object_template.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "rules/skill_types.h"

namespace game {

class HeroProcessor;
class SkillInstance;

class HeroStatusBar : public engine::Component {
public:
    HeroStatusBar() = default;

    // The bar's parts, set on its template; any may be missing (its step is skipped).
    engine::Ref<engine::ui::Canvas> worldCanvas;
    engine::Ref<engine::GameObject> statusBarContainer;  // the whole visible bar
    engine::Ref<engine::ui::Image> healthBar;
    engine::Ref<engine::ui::Image> manaBar;
    engine::Ref<engine::GameObject> heroStatusContainer;  // the two fills: local team only
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::GameObject> skillCooldownContainer;  // parent of the icons
    engine::TemplateRef skillCooldownPrefab;  // an image with a text among its children

    float barHeight = 0.0f;
    float billboardAngle = 50.0f;  // degrees about the horizontal axis
    bool useFixedRotation = true;
    float rotationSmoothTime = 0.1f;
    engine::Color healthColorHigh{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color healthColorMid{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color healthColorLow{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color manaColor{0.0f, 0.5f, 1.0f, 1.0f};
    engine::Color defaultNicknameColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color partyMemberColor{0.3f, 1.0f, 0.3f, 1.0f};
    engine::Color hostilePlayerColor{1.0f, 0.3f, 0.3f, 1.0f};

    // Binds the bar to the hero; `isLocal` for the local player's hero.
    virtual void Initialize(HeroProcessor* hero, bool isLocal);
    // Health and mana fills from the hero's stats (local team only).
    virtual void UpdateBars();
    // The hero's name, in its colour.
    virtual void UpdateNickname();
    // The name of a bar of its own (one per hero on the field), found by its hero's name: a '/'
    // of the hero's name, which would split the object's path, reads '|'. `IsObjectNameFor`
    // tells whether a bar already has it.
    [[nodiscard]] static std::string ObjectNameFor(std::string_view heroName);
    [[nodiscard]] static bool IsObjectNameFor(std::string_view objectName, std::string_view heroName);
    virtual void UpdateNameColor();
    // Hostile while another player's hero or a bot fights a hero.
    virtual void SetHostile(bool hostile);
    // For the local player's hero: the party colour while in a party, else the default.
    virtual void ForceUpdatePartyColor(bool isInParty);
    // Shows a countdown icon for the skill, or rebinds the one it has.
    virtual void AddOrUpdateSkillCooldown(int skillId, const std::string& skillIcon, SkillInstance& skillInstance);
    virtual void OnHeroDeath();
    virtual void OnHeroRevive();

    // The name as plain text: markup in a nickname is shown as typed.
    void SetNameWithColor(const std::string& name, const engine::Color& color);
    void SetNameOnly(const std::string& name);
    void SetNameWithLevel(const std::string& name, int level);  // the level is not shown

    void AnimateHealthChange(float newHealthPercent, float duration);
    void AnimateManaChange(float newManaPercent, float duration);

    [[nodiscard]] const engine::Color& DefaultColor() const { return defaultNicknameColor; }
    [[nodiscard]] const engine::Color& PartyColor() const { return partyMemberColor; }
    [[nodiscard]] const engine::Color& HostileColor() const { return hostilePlayerColor; }
    [[nodiscard]] bool IsHostile() const { return isHostile; }
    [[nodiscard]] const std::map<int, SkillCooldownUI>& CooldownIcons() const { return cooldownIcons; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] engine::Color NameColor() const;
    [[nodiscard]] bool ForLocalTeam() const;
    void FollowHero();
    engine::Routine SkillCooldownDisplayRoutine(int skillId);
    engine::Routine AnimateBarFillRoutine(engine::Ref<engine::ui::Image> bar, float target, float duration);

    engine::Ref<HeroProcessor> hero;
    engine::Ref<engine::GameObject> followTarget;  // the hero's object, followed by its placement
    engine::Ref<engine::Camera> viewCamera;
    std::map<int, SkillCooldownUI> cooldownIcons;
    bool isLocal = false;
    bool isHostile = false;
};

}  // namespace game
