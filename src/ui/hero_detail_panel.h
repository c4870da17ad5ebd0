// The detail panel of the hero management screen: one hero's stats text, its thirteen equipment
// cells, one cell per skill its kind can learn, and the action buttons. With no skill selected
// the buttons act on the hero (change to it, lock, enhance, sell); with a skill selected on the
// skill (learn, upgrade, switch automatic use). Hero actions, learning and upgrades go to the
// screen (HeroManagementUI), which confirms them; the switch is handled here and saved at once.
//
// Showing a hero redraws every section, clears the skill selection and selects the same skill
// again one frame later, when the new grid has a cell for it (else the hero buttons stay). The
// panel follows the enhancement of items its hero wears. Its object is inactive while no hero is
// shown.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "persistence/screen_hooks.h"
#include "rules/hero_skill_data.h"
#include "rules/item_instance.h"
#include "ui/hero_stats_text_builder.h"
#include "ui/skill_selection_holder.h"
#include "ui/skill_slot_ui.h"

namespace game {

class EquipmentSlotUI;
class HeroManagementUI;

class HeroDetailPanel final : public engine::Component, public IHeroDetailPanel, public ISkillSelectionHolder {
public:
    static constexpr int kMaxHeroEnhanceLevel = 10;
    static constexpr int kFallbackLearnCost = 1000;
    static constexpr int kFallbackGoldPerLevel = 500;
    static constexpr float kFallbackUpgradeRate = 75.0f;

    HeroStatsTextBuilder statsTextBuilder;
    engine::Ref<engine::ui::Text> statsText;
    engine::Ref<engine::ui::ScrollRect> statsScroll;  // the scroll view around the stats text
    std::vector<engine::Ref<EquipmentSlotUI>> equipmentSlots;
    engine::Ref<engine::GameObject> skillGridParent;
    engine::Ref<engine::ui::Button> changeHeroButton;
    engine::Ref<engine::ui::Button> lockButton;
    engine::Ref<engine::ui::Button> enhanceButton;
    engine::Ref<engine::ui::Button> sellButton;
    engine::Ref<engine::ui::Text> lockButtonText;
    engine::Ref<engine::ui::Button> learnSkillButton;
    engine::Ref<engine::ui::Button> upgradeSkillButton;
    engine::Ref<engine::ui::Button> toggleSkillButton;
    engine::Ref<engine::ui::Text> toggleSkillButtonText;
    engine::Ref<HeroManagementUI> managementUI;

    // The panel "HeroDetailPanel" under `parent` (stretched over it): "StatsScroll/Viewport/
    // Content/StatsText", "Equipment/<slot name>" for every slot, "SkillGrid/Skill<i>" and the
    // buttons "ChangeHeroButton", "LockButton", "EnhanceButton", "SellButton",
    // "LearnSkillButton", "UpgradeSkillButton" and "ToggleSkillButton" (each label its "Text").
    static HeroDetailPanel& Build(engine::Transform& parent, HeroManagementUI* ui);

    // --- Showing. ---
    // Shows the hero (all sections), or hides the panel for none.
    void SetHeroData(int heroIndex, const std::shared_ptr<HeroData>& heroData) override;
    [[nodiscard]] int ShownHeroIndex() const override { return currentHeroIndex; }
    [[nodiscard]] int CurrentHeroIndex() const { return currentHeroIndex; }
    [[nodiscard]] const std::shared_ptr<HeroData>& CurrentHeroData() const { return currentHeroData; }
    void RefreshStats();
    void RefreshEquipment();
    void RefreshSkills();
    void RefreshButtons();
    // After learning or upgrading `skillId`: its cell again, then the buttons.
    void UpdateSkillsAndButtons(int skillId);
    // An item worn by the shown hero was enhanced: its equipment and stats again.
    void RefreshOnItemEnhanced(const ItemInstance& item);

    // --- The skill selection. ---
    // A skill cell's tap: selects the skill, or clears the selection on the selected one.
    void OnSkillSlotClicked(int skillId);
    void ClearSkillSelection();
    // The skill tooltip hid itself.
    void ClearSkillSelectionFromTooltip() override { ClearSkillSelection(); }
    [[nodiscard]] bool IsSkillLearnable(int skillId) const;
    [[nodiscard]] int SelectedSkillId() const { return selectedSkillId; }
    [[nodiscard]] SkillSlotUI* SelectedSkillSlot() const { return selectedSkillSlot.Get(); }
    [[nodiscard]] const std::vector<engine::Ref<SkillSlotUI>>& SkillSlots() const { return skillSlots; }
    // The catalogue entry of the skill in the grid, or null.
    [[nodiscard]] const LearnableSkill* LearnableEntry(int skillId) const;

    // --- The buttons' handlers. ---
    void OnChangeHeroClicked();
    void OnLockClicked();
    void OnEnhanceClicked();
    void OnSellClicked();
    void OnLearnSkillClicked();
    void OnUpgradeSkillClicked();
    void OnToggleAutoUseClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshHeroButtons();
    void RefreshSkillButtons();
    void HideAllButtons();
    void UnhookSkillSlots();
    // The entry of the selected skill: the selected one, else the grid's.
    [[nodiscard]] const LearnableSkill* SelectedEntry() const;
    void StartIfActive(engine::Routine routine);
    engine::Routine StatsLayoutRefreshRoutine();
    engine::Routine SkillReselectRoutine(int skillId);

    std::shared_ptr<HeroData> currentHeroData;
    int currentHeroIndex = -1;
    std::vector<engine::Ref<SkillSlotUI>> skillSlots;
    std::vector<engine::Subscription> skillClicks;
    int selectedSkillId = -1;
    engine::Ref<SkillSlotUI> selectedSkillSlot;
    std::optional<LearnableSkill> selectedLearnableSkill;
    std::map<int, LearnableSkill> learnableSkillsById;
    std::vector<engine::Subscription> buttonClicks;
    engine::Subscription itemEnhanced;
};

}  // namespace game
