// One skill cell of the hero detail panel.
#include "ui/skill_slot_ui.h"

#include <string>
#include <utility>

#include "combat/skill_manager.h"
#include "engine/service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "ui/hero_detail_panel.h"
#include "ui/hero_screen_texts.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"
#include "ui/skill_tooltip.h"

namespace game {

// Draws one skill and answers taps on it. The two SetSkill forms store the skill and its state,
// then call RefreshDisplay, which repaints the parts from those fields; SetSelected and SetAutoUse
// repaint just the part they affect. A null skillData means an empty cell, which RefreshDisplay
// and taps ignore; SetEmpty paints that state itself. Build keeps the cell inactive until its
// references are set, because Awake calls SetEmpty, which skips a part whose reference is still
// empty.
SkillSlotUI& SkillSlotUI::Build(engine::Transform& parent, int index) {
    constexpr engine::Vector2 kSize{120.0f, 120.0f};
    engine::ui::Image& background =
        engine::ui::CreateImage("Skill" + std::to_string(index), parent, engine::Color::white(), kSize);
    engine::GameObject& cell = background.gameObject();
    cell.SetActive(false);
    SkillSlotUI& self = cell.AddComponent<SkillSlotUI>();
    self.backgroundImage = &background;
    engine::Transform& t = cell.transform();
    self.borderImage = &PlaceDecoration("Border", t, engine::Color::white(), {116.0f, 116.0f});
    self.skillIconImage = &PlaceDecoration("Icon", t, engine::Color::white(), {96.0f, 96.0f});
    self.skillLevelText = &PlaceText("LevelText", t, {0.0f, -44.0f}, {110.0f, 28.0f}, 22);
    self.lockIcon = &PlaceDecoration("LockIcon", t, engine::Color(0.8f, 0.8f, 0.8f, 1.0f), {32.0f, 32.0f}, {40.0f, 40.0f});
    self.autoUseText = &PlaceText("AutoUseText", t, {-24.0f, 44.0f}, {70.0f, 24.0f}, 18);
    cell.SetActive(true);
    return self;
}

void SkillSlotUI::Awake() { SetEmpty(); }

// Without a catalogue or a definition the method returns before it changes a field, so the cell
// goes on showing what it had.
void SkillSlotUI::SetSkill(int id, int skillLevel, bool learned, bool autoUse) {
    SkillManager* skills = SkillManager::Instance();
    std::shared_ptr<const SkillData> definition = skills != nullptr ? skills->GetSkillData(static_cast<SkillId>(id)) : nullptr;
    if (definition == nullptr) return;
    skillId = id;
    level = skillLevel;
    isLearned = learned;
    autoUseEnabled = autoUse;
    skillData = std::move(definition);
    // An entry left from an earlier skill would give MaxLevel that skill's limit and would be what
    // a tap sends to the tooltip.
    learnable.reset();
    RefreshDisplay();
}

void SkillSlotUI::SetSkill(const LearnableSkill* learnableSkill, int actualLevel, bool actuallyLearned, bool autoUse) {
    if (learnableSkill == nullptr || learnableSkill->skillData == nullptr) return;
    // The cell keeps its own copy, so the caller's entry need not outlive this call.
    learnable = *learnableSkill;
    skillData = learnableSkill->skillData;
    skillId = static_cast<int>(skillData->skillId);
    level = actualLevel;
    isLearned = actuallyLearned;
    autoUseEnabled = autoUse;
    RefreshDisplay();
}

// The first test that applies wins: not learned, then maximum, then type. With a maximum of 10, a
// learned passive skill has the passive border at level 9 and the maximum border at level 10.
engine::Color SkillSlotUI::StateBorderColor() const {
    if (!isLearned) return normalBorderColor;
    if (level >= MaxLevel()) return maxLevelBorderColor;
    return skillData != nullptr && skillData->skillType == SkillType::Passive ? passiveBorderColor : activeBorderColor;
}

void SkillSlotUI::RefreshDisplay() {
    if (skillData == nullptr) return;
    if (engine::ui::Image* background = backgroundImage.Get()) background->SetColor(normalBackgroundColor);
    if (engine::ui::Image* icon = skillIconImage.Get(); icon != nullptr && !skillData->icon.empty()) {
        icon->SetSprite(skillData->icon);
        icon->SetEnabled(true);
        icon->SetColor(isLearned ? engine::Color::white() : kNotLearnedIconTint);
    }
    if (engine::ui::Text* text = skillLevelText.Get()) {
        // With a maximum of 10, a learned skill at level 3 shows its level in green, while 10 or
        // more shows the maximum mark in gold.
        if (!isLearned) {
            text->SetText({});
        } else if (level < MaxLevel()) {
            text->SetText(screen_texts::FormatLevel(level));
            text->SetColor(kLearnedLevelColor);
        } else {
            text->SetText(std::string(hero_texts::MaxLevelMark));
            text->SetColor(kMaxLevelTextColor);
        }
    }
    if (engine::ui::Image* border = borderImage.Get()) border->SetColor(isSelected ? selectedBorderColor : StateBorderColor());
    if (engine::ui::Image* lock = lockIcon.Get()) lock->gameObject().SetActive(!isLearned);
    RefreshAutoUseText();
}

void SkillSlotUI::RefreshAutoUseText() {
    engine::ui::Text* text = autoUseText.Get();
    if (text == nullptr) return;
    const bool shown = isLearned && skillData != nullptr && skillData->skillType == SkillType::Active;
    text->gameObject().SetActive(shown);
    if (!shown) return;
    text->SetText(std::string(autoUseEnabled ? hero_texts::AutoMarkOn : hero_texts::AutoMarkOff));
    text->SetColor(autoUseEnabled ? kAutoOnColor : kAutoOffColor);
}

void SkillSlotUI::SetSelected(bool selected) {
    isSelected = selected;
    engine::ui::Image* border = borderImage.Get();
    // The flag is already stored, so a cell without a skill keeps its empty look, and a later
    // RefreshDisplay still applies the selection.
    if (border == nullptr || skillData == nullptr) return;
    border->SetColor(selected ? selectedBorderColor : StateBorderColor());
}

void SkillSlotUI::SetAutoUse(bool autoUse) {
    autoUseEnabled = autoUse;
    RefreshAutoUseText();
}

// autoUseEnabled keeps its value; its mark is hidden here, and either SetSkill form overwrites it.
void SkillSlotUI::SetEmpty() {
    skillData.reset();
    learnable.reset();
    skillId = 0;
    level = 0;
    isLearned = false;
    isSelected = false;
    if (engine::ui::Image* icon = skillIconImage.Get()) {
        icon->SetSprite({});
        icon->SetEnabled(false);
    }
    if (engine::ui::Text* text = skillLevelText.Get()) text->SetText({});
    if (engine::ui::Image* border = borderImage.Get()) border->SetColor(normalBorderColor);
    if (engine::ui::Image* background = backgroundImage.Get()) background->SetColor(emptyBackgroundColor);
    if (engine::ui::Image* lock = lockIcon.Get()) lock->gameObject().SetActive(false);
    if (engine::ui::Text* text = autoUseText.Get()) text->gameObject().SetActive(false);
}

void SkillSlotUI::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (skillId <= 0 || skillData == nullptr) return;
    // A listener may destroy this cell while the event runs. The reference then reads as null, and
    // the method leaves before it touches a member again.
    const engine::Ref<SkillSlotUI> self = this;
    OnSkillClicked.Raise(skillId);
    if (self.Get() == nullptr) return;
    ShowSkillTooltip(eventData.position);
}

void SkillSlotUI::ShowSkillTooltip(engine::Vector2 screenPosition) const {
    SkillTooltip* tooltip = engine::Service<SkillTooltip>::FindInScenes(true);
    if (tooltip == nullptr) return;
    // This shared pointer keeps the hero alive through the calls below. It stays null when neither
    // source has a hero, which the tooltip accepts.
    std::shared_ptr<HeroData> hero;
    const HeroDetailPanel* panel = gameObject().GetComponentInParent<HeroDetailPanel>(true);
    if (panel != nullptr && panel->CurrentHeroData() != nullptr) {
        hero = panel->CurrentHeroData();
    } else if (const DataManager* hub = DataManager::Instance(); hub != nullptr && hub->IsDataLoaded()) {
        hero = hub->GetCurrentHero();
    }
    // With an entry the tooltip takes the level and the learned state from the hero's skill map;
    // without one it takes the values stored in this cell.
    if (learnable) {
        tooltip->ShowSkillInfo(&*learnable, screenPosition, hero.get());
    } else {
        tooltip->ShowSkillInfo(static_cast<SkillId>(skillId), level, isLearned, screenPosition, hero.get());
    }
}

}  // namespace game
