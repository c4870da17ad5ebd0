// The floating bar over a hero.
#include "combat/hero_status_bar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "combat/hero_processor.h"
#include "combat/hero_stats_controller.h"
#include "combat/hero_type.h"
#include "engine/awaitables.h"
#include "engine/instantiate.h"
#include "engine/mathf.h"
#include "engine/object.h"
#include "engine/quaternion.h"
#include "engine/time.h"
#include "persistence/party_service.h"
#include "rules/skill_instance.h"

namespace game {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr std::int64_t kRefreshEveryFrames = 60;
constexpr float kHealthHigh = 0.6f;  // above: high colour
constexpr float kHealthMid = 0.3f;   // above: mid colour; at or below: low

}  // namespace

int SkillCooldownUI::SecondsShown(float secondsLeft) { return static_cast<int>(std::ceil(secondsLeft)); }

void HeroStatusBar::Awake() {
    engine::Camera* camera = engine::Camera::main();
    if (engine::ui::Canvas* canvas = worldCanvas.Get()) {
        canvas->SetRenderMode(engine::ui::RenderMode::WorldSpace);
        canvas->SetWorldCamera(camera);
    }
    viewCamera = camera;
    if (engine::ui::Image* mana = manaBar.Get()) mana->SetColor(manaColor);
    // Another player's nickname comes from their published record: never read as markup.
    if (engine::ui::Text* text = nameText.Get()) text->SetSupportRichText(false);
}

bool HeroStatusBar::ForLocalTeam() const {
    const HeroProcessor* h = hero.Get();
    return h != nullptr && IsLocalTeam(h->HeroType());
}

void HeroStatusBar::Initialize(HeroProcessor* target, bool local) {
    hero = target;
    followTarget = target != nullptr ? &target->gameObject() : nullptr;
    isLocal = local;
    if (target != nullptr) SetNameWithColor(target->GetHeroName(), NameColor());
    if (ForLocalTeam()) {
        if (engine::GameObject* status = heroStatusContainer.Get()) status->SetActive(true);
        if (engine::ui::Image* mana = manaBar.Get()) mana->gameObject().SetActive(true);
    } else if (engine::GameObject* status = heroStatusContainer.Get()) {
        status->SetActive(false);
    }
    UpdateBars();
    UpdateNickname();
    gameObject().SetActive(true);
}

// ---- Name -----------------------------------------------------------------------------------

Color HeroStatusBar::NameColor() const {
    const HeroProcessor* h = hero.Get();
    if (h == nullptr) return defaultNicknameColor;
    switch (h->HeroType()) {
        case HeroType::LocalPartyMember:
            return partyMemberColor;
        case HeroType::LocalPlayer: {
            const IPartyManager* party = IPartyManager::Instance();
            return party != nullptr && party->IsInParty() ? partyMemberColor : defaultNicknameColor;
        }
        case HeroType::OtherPlayer:
        case HeroType::OtherPartyMember:
        case HeroType::Bot:
            return isHostile ? hostilePlayerColor : defaultNicknameColor;
    }
    return defaultNicknameColor;
}

std::string HeroStatusBar::ObjectNameFor(std::string_view heroName) {
    std::string objectName = fmt::format("StatusBar({})", heroName);
    std::replace(objectName.begin(), objectName.end(), '/', '|');
    return objectName;
}

bool HeroStatusBar::IsObjectNameFor(std::string_view objectName, std::string_view heroName) {
    constexpr std::string_view kOpen = "StatusBar(";
    if (objectName.size() != kOpen.size() + heroName.size() + 1 || !objectName.starts_with(kOpen) || objectName.back() != ')') {
        return false;
    }
    for (std::size_t i = 0; i < heroName.size(); ++i) {
        if (objectName[kOpen.size() + i] != (heroName[i] == '/' ? '|' : heroName[i])) return false;
    }
    return true;
}

void HeroStatusBar::UpdateNickname() {
    HeroProcessor* h = hero.Get();
    if (h == nullptr) return;
    const std::string name = h->GetHeroName();
    SetNameWithColor(name, NameColor());
    // One bar per hero on the field: named after it, so each can be found by its hero's name
    // (a '/' would split the object's path).
    if (transform().parent() == nullptr && !IsObjectNameFor(gameObject().name(), name)) {
        gameObject().SetName(ObjectNameFor(name));
    }
}

void HeroStatusBar::UpdateNameColor() {
    if (engine::ui::Text* text = nameText.Get()) text->SetColor(NameColor());
}

void HeroStatusBar::SetHostile(bool hostile) {
    if (hostile == isHostile) return;
    isHostile = hostile;
    UpdateNameColor();
}

void HeroStatusBar::ForceUpdatePartyColor(bool isInParty) {
    const HeroProcessor* h = hero.Get();
    if (h == nullptr || !IsLocalPlayer(h->HeroType())) return;
    if (engine::ui::Text* text = nameText.Get()) text->SetColor(isInParty ? partyMemberColor : defaultNicknameColor);
}

void HeroStatusBar::SetNameWithColor(const std::string& name, const Color& color) {
    engine::ui::Text* text = nameText.Get();
    if (text == nullptr) return;
    text->SetSupportRichText(false);
    text->SetText(name);
    text->SetColor(color);
}

void HeroStatusBar::SetNameOnly(const std::string& name) { SetNameWithColor(name, defaultNicknameColor); }

void HeroStatusBar::SetNameWithLevel(const std::string& name, int) { SetNameOnly(name); }

// ---- Bars -----------------------------------------------------------------------------------

void HeroStatusBar::UpdateBars() {
    if (!ForLocalTeam()) return;
    const HeroStatsController* stats = hero->StatsController();
    if (stats == nullptr) return;
    if (engine::ui::Image* health = healthBar.Get(); health != nullptr && health->gameObject().activeSelf()) {
        const int maxHP = stats->MaxHP();
        if (maxHP > 0) {
            const float ratio = static_cast<float>(stats->CurrentHP()) / static_cast<float>(maxHP);
            health->SetFillAmount(ratio);
            health->SetColor(ratio > kHealthHigh ? healthColorHigh : ratio > kHealthMid ? healthColorMid : healthColorLow);
        }
    }
    if (engine::ui::Image* mana = manaBar.Get(); mana != nullptr && mana->gameObject().activeSelf()) {
        const int maxMP = stats->MaxMP();
        if (maxMP > 0) {
            mana->SetFillAmount(static_cast<float>(stats->CurrentMP()) / static_cast<float>(maxMP));
        } else {
            // A hero without mana shows no mana bar until it is bound again.
            mana->SetFillAmount(0.0f);
            mana->gameObject().SetActive(false);
        }
    }
}

void HeroStatusBar::AnimateHealthChange(float newHealthPercent, float duration) {
    if (healthBar.Get() == nullptr || !gameObject().activeInHierarchy()) return;
    StartRoutine(AnimateBarFillRoutine(healthBar, newHealthPercent, duration));
}

void HeroStatusBar::AnimateManaChange(float newManaPercent, float duration) {
    if (manaBar.Get() == nullptr || !isLocal || !gameObject().activeInHierarchy()) return;
    StartRoutine(AnimateBarFillRoutine(manaBar, newManaPercent, duration));
}

engine::Routine HeroStatusBar::AnimateBarFillRoutine(engine::Ref<engine::ui::Image> bar, float target, float duration) {
    engine::ui::Image* image = bar.Get();
    if (image == nullptr) co_return;
    const float start = image->fillAmount();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        image = bar.Get();
        if (image == nullptr) co_return;
        image->SetFillAmount(start + engine::Mathf::Clamp01(elapsed / duration) * (target - start));
        co_await engine::NextFrame();
    }
    if (image = bar.Get(); image != nullptr) image->SetFillAmount(target);
}

// ---- Life -----------------------------------------------------------------------------------

void HeroStatusBar::OnHeroDeath() {
    if (engine::GameObject* container = statusBarContainer.Get()) container->SetActive(false);
}

void HeroStatusBar::OnHeroRevive() {
    if (engine::GameObject* container = statusBarContainer.Get()) container->SetActive(true);
    UpdateBars();
    UpdateNickname();
}

void HeroStatusBar::LateUpdate() {
    if (followTarget.Get() == nullptr) return;
    FollowHero();
    if (engine::Time::frameCount() % kRefreshEveryFrames == 0) UpdateBars();
}

void HeroStatusBar::FollowHero() {
    transform().SetPosition(followTarget->transform().position() + Vector3::up() * barHeight);
    engine::ui::Canvas* canvas = worldCanvas.Get();
    const engine::Camera* camera = viewCamera.Get();
    if (canvas == nullptr || camera == nullptr) return;
    engine::Transform& placement = canvas->transform();
    if (useFixedRotation) {
        placement.SetRotation(Quaternion::Euler(billboardAngle, 0.0f, 0.0f));
        return;
    }
    Vector3 toCamera = camera->transform().position() - placement.position();
    toCamera.y = 0.0f;
    if (toCamera.sqrMagnitude() < 0.0000000001f) return;
    // The canvas's front faces the camera, then tilts about its own horizontal axis.
    const Quaternion wanted = Quaternion::LookRotation(-toCamera) * Quaternion::Euler(billboardAngle, 0.0f, 0.0f);
    if (rotationSmoothTime > 0.0f) {
        placement.SetRotation(
            Quaternion::Slerp(placement.rotation(), wanted, engine::Time::deltaTime() / rotationSmoothTime));
    } else {
        placement.SetRotation(wanted);
    }
}

// ---- Cooldown icons -------------------------------------------------------------------------

void HeroStatusBar::AddOrUpdateSkillCooldown(int skillId, const std::string& skillIcon, SkillInstance& skillInstance) {
    engine::GameObject* container = skillCooldownContainer.Get();
    if (!ForLocalTeam() || container == nullptr) return;
    if (auto found = cooldownIcons.find(skillId); found != cooldownIcons.end()) {
        found->second.skillInstance = &skillInstance;
        return;
    }
    if (skillCooldownPrefab == nullptr) return;
    engine::GameObject& icon = engine::Instantiate(*skillCooldownPrefab, &container->transform());
    icon.SetName("Cooldown(" + std::to_string(skillId) + ")");
    SkillCooldownUI entry;
    entry.uiObject = &icon;
    entry.skillIcon = icon.GetComponent<engine::ui::Image>();
    entry.cooldownText = icon.GetComponentInChildren<engine::ui::Text>(true);
    entry.skillId = skillId;
    entry.skillInstance = &skillInstance;
    if (engine::ui::Image* image = entry.skillIcon.Get(); image != nullptr && !skillIcon.empty()) {
        image->SetSprite(skillIcon);
        image->SetColor(Color::white());
    }
    cooldownIcons.emplace(skillId, std::move(entry));
    if (gameObject().activeInHierarchy()) StartRoutine(SkillCooldownDisplayRoutine(skillId));
}

engine::Routine HeroStatusBar::SkillCooldownDisplayRoutine(int skillId) {
    for (;;) {
        auto found = cooldownIcons.find(skillId);
        if (found == cooldownIcons.end()) co_return;
        SkillCooldownUI& icon = found->second;
        const SkillInstance* skill = icon.skillInstance;
        if (skill != nullptr && skill->isOnCooldown) {
            if (engine::ui::Text* text = icon.cooldownText.Get()) {
                text->SetText(std::to_string(SkillCooldownUI::SecondsShown(skill->cooldownTimer)));
                text->gameObject().SetActive(true);
                text->SetColor(Color::white());
            }
            if (engine::ui::Image* image = icon.skillIcon.Get()) image->SetColor(Color::white());
            co_await engine::NextFrame();
            continue;
        }
        if (engine::ui::Text* text = icon.cooldownText.Get()) text->gameObject().SetActive(false);
        if (engine::GameObject* object = icon.uiObject.Get()) engine::Destroy(object);
        cooldownIcons.erase(found);
        co_return;
    }
}

void HeroStatusBar::OnDestroy() {
    StopAllRoutines();
    for (auto& [id, icon] : cooldownIcons) {
        if (engine::GameObject* object = icon.uiObject.Get()) engine::Destroy(object);
    }
    cooldownIcons.clear();
}

}  // namespace game
