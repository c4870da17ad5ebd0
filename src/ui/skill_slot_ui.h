// One skill cell of the hero detail panel: the skill's icon (grey until learned), its level or the
// maximum mark, a border telling active, passive, maximum or selected, a lock until learned and,
// for a learned active skill, the automatic-use mark. A tap raises OnSkillClicked (the panel
// selects or deselects the skill), then shows the skill tooltip where the tap landed.
#pragma once

#include <memory>
#include <optional>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vector2.h"
#include "rules/hero_skill_data.h"
#include "rules/skill_data.h"

namespace game {

class SkillSlotUI final : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    static constexpr int kDefaultMaxLevel = 10;
    static constexpr engine::Color kLearnedLevelColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color kMaxLevelTextColor{1.0f, 0.84f, 0.0f, 1.0f};
    static constexpr engine::Color kNotLearnedIconTint{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color kAutoOnColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color kAutoOffColor{1.0f, 0.27f, 0.27f, 1.0f};

    engine::Ref<engine::ui::Image> skillIconImage;
    engine::Ref<engine::ui::Text> skillLevelText;
    engine::Ref<engine::ui::Image> borderImage;
    engine::Ref<engine::ui::Image> lockIcon;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Text> autoUseText;
    engine::Color normalBorderColor{0.431f, 0.38f, 0.314f, 1.0f};
    engine::Color maxLevelBorderColor{1.0f, 0.84f, 0.0f, 1.0f};
    engine::Color selectedBorderColor{1.0f, 1.0f, 0.0f, 1.0f};
    engine::Color emptyBackgroundColor{0.102f, 0.09f, 0.071f, 1.0f};
    engine::Color normalBackgroundColor{0.161f, 0.141f, 0.118f, 1.0f};
    engine::Color activeBorderColor{1.0f, 0.5f, 0.0f, 1.0f};
    engine::Color passiveBorderColor{0.2f, 0.4f, 1.0f, 1.0f};

    // The skill id of a tap.
    engine::Event<int> OnSkillClicked;

    // The cell template: "Skill<index>" under `parent` with "Border", "Icon", "LevelText",
    // "LockIcon" and "AutoUseText"; the background is the cell's own image.
    static SkillSlotUI& Build(engine::Transform& parent, int index);

    // By id, without a learnable entry (the maximum counts as 10); nothing for an unknown skill.
    void SetSkill(int skillId, int level, bool learned, bool autoUse);
    // From the entry; ignored without an entry or without its skill.
    void SetSkill(const LearnableSkill* learnableSkill, int actualLevel, bool actuallyLearned, bool autoUse);
    void SetEmpty();
    void Clear() { SetEmpty(); }
    void SetSelected(bool selected);
    void SetAutoUse(bool autoUse);

    [[nodiscard]] int GetSkillId() const { return skillId; }
    [[nodiscard]] int GetLevel() const { return level; }
    [[nodiscard]] bool IsLearned() const { return isLearned; }
    [[nodiscard]] bool IsSelected() const { return isSelected; }
    [[nodiscard]] bool AutoUse() const { return autoUseEnabled; }
    [[nodiscard]] const SkillData* GetSkillData() const { return skillData.get(); }
    [[nodiscard]] const LearnableSkill* GetLearnableSkillInfo() const { return learnable ? &*learnable : nullptr; }
    [[nodiscard]] int MaxLevel() const { return learnable ? learnable->maxSkillLevel : kDefaultMaxLevel; }

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void RefreshDisplay();
    void RefreshAutoUseText();
    // The skill tooltip at the tap's screen point, for the panel's hero (else the current hero).
    void ShowSkillTooltip(engine::Vector2 screenPosition) const;
    // The border of the skill's state, the selection aside.
    [[nodiscard]] engine::Color StateBorderColor() const;

    int skillId = 0;
    int level = 0;
    std::shared_ptr<const SkillData> skillData;
    bool isLearned = false;
    bool isSelected = false;
    bool autoUseEnabled = true;
    std::optional<LearnableSkill> learnable;
};

}  // namespace game
