// The hero management screen: the roster grid (HeroListPanel), the selected hero in the detail
// panel (HeroDetailPanel), the hero count and the expansion button. Every action on a hero goes
// through here: making it the field's hero, locking it, enhancing and selling it (through the
// field screen's popups), buying a roster slot, learning and upgrading its skills. It follows
// equipment and hero enhancement events, open or closed, so the grid stays current.
//
// The selection is a roster index with the roster's shared record. The component sits on a host
// that stays active; `heroManagementCanvas` is its shown and hidden panel, and the detail panel
// is among the host's children, where the inventory finds it to redraw the shown hero.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "persistence/screen_hooks.h"
#include "persistence/user_data.h"

namespace game {

class EnhanceConfirmPopup;
class HeroDetailPanel;
class HeroListPanel;
class SimpleConfirmPopup;

struct HeroManagementPaths {
    static constexpr std::string_view MenuButton = "FieldCanvas/MenuBar/HeroButton";
    static constexpr std::string_view Host = "FieldCanvas/Screens/HeroManagement";
    static constexpr std::string_view Canvas = "FieldCanvas/Screens/HeroManagement/HeroManagementCanvas";
    static constexpr std::string_view HeroCountText = "FieldCanvas/Screens/HeroManagement/HeroManagementCanvas/HeroCountText";
    static constexpr std::string_view ExpandButton = "FieldCanvas/Screens/HeroManagement/HeroManagementCanvas/ExpandButton";
    static constexpr std::string_view CloseButton = "FieldCanvas/Screens/HeroManagement/HeroManagementCanvas/CloseButton";
    static constexpr std::string_view Grid =
        "FieldCanvas/Screens/HeroManagement/HeroManagementCanvas/HeroList/HeroScroll/Viewport/Content/Grid";
    static constexpr std::string_view DetailSection =
        "FieldCanvas/Screens/HeroManagement/HeroManagementCanvas/HeroDetailSection";
    static constexpr std::string_view Detail =
        "FieldCanvas/Screens/HeroManagement/HeroManagementCanvas/HeroDetailSection/HeroDetailPanel";
    static constexpr std::string_view StatsText =
        "FieldCanvas/Screens/HeroManagement/HeroManagementCanvas/HeroDetailSection/HeroDetailPanel/StatsScroll/Viewport/"
        "Content/StatsText";

    static constexpr std::string_view SkillTooltipPanel = "FieldCanvas/Screens/SkillTooltip/Panel";

    // "…/Grid/Slot<i>".
    [[nodiscard]] static std::string Slot(int index);
    // "…/HeroDetailPanel/<name>": a button ("LockButton"), "Equipment/<slot name>" or
    // "SkillGrid/Skill<i>".
    [[nodiscard]] static std::string InDetail(std::string_view name);
};

// A pending skill learning, kept by the popup's confirm action.
struct SkillLearnRequest {
    std::int32_t heroIndex = -1;
    std::int32_t skillId = 0;
    std::int64_t learnCost = 0;
};

// A pending skill upgrade; the rate is only shown.
struct SkillUpgradeRequest {
    std::int32_t heroIndex = -1;
    std::int32_t skillId = 0;
    std::int32_t currentLevel = 0;
    std::int32_t maxLevel = 0;
    std::int64_t upgradeCost = 0;
    float successRate = 0.0f;
};

class HeroManagementUI final : public engine::Component, public IHeroManagementScreen {
public:
    static constexpr float kHeroChangeWait = 3.0f;  // seconds the grid waits for the field's change

    engine::Ref<engine::GameObject> heroManagementCanvas;
    engine::Ref<engine::ui::Text> heroCountText;
    engine::Ref<engine::ui::Button> expandButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::GameObject> heroDetailSection;
    engine::Ref<HeroListPanel> heroListPanel;
    engine::Ref<HeroDetailPanel> heroDetailPanel;
    engine::Ref<SimpleConfirmPopup> simpleConfirmPopup;
    engine::Ref<EnhanceConfirmPopup> enhanceConfirmPopup;

    // The screen of the loaded scenes, or null.
    [[nodiscard]] static HeroManagementUI* Instance();

    // Builds the host "HeroManagement" under `parent` (HeroManagementPaths), its panel hidden,
    // with the popups it uses.
    static HeroManagementUI& Build(engine::Transform& parent, SimpleConfirmPopup* simplePopup,
                                   EnhanceConfirmPopup* enhancePopup);

    // --- Opening and the selection. ---
    void OpenUI();
    void CloseUI();
    [[nodiscard]] bool IsOpen() const;
    // The grid and the hero count.
    void RefreshHeroList();
    void RefreshHeroCount();
    void SelectHero(int heroIndex);
    [[nodiscard]] int SelectedHeroIndex() const { return selectedHeroIndex; }
    [[nodiscard]] const std::shared_ptr<HeroData>& SelectedHeroData() const { return selectedHeroData; }

    // --- The hero's actions. ---
    void OnChangeHeroButtonClicked();
    void OnLockToggleClicked();
    void OnExpandSlotClicked();
    void ConfirmExpandSlot();
    void OnSellButtonClicked();
    void ConfirmSellHero();
    void OnEnhanceButtonClicked();
    void ConfirmEnhanceHero();

    // --- The skills' actions. ---
    void OnSkillLearnButtonClicked(std::int32_t heroIndex, std::int32_t skillId, std::int32_t goldCost);
    void ConfirmLearnSkill(const SkillLearnRequest& request);
    void OnSkillUpgradeButtonClicked(std::int32_t heroIndex, std::int32_t skillId, std::int32_t currentLevel,
                                     std::int32_t maxLevel, std::int32_t goldPerLevel, float successRate);
    void ConfirmUpgradeSkill(const SkillUpgradeRequest& request);
    // Shows the open skill tooltip again for the hero's new level of the skill, where it stands.
    void RefreshSkillTooltip(std::int32_t skillId, std::int32_t level, const std::shared_ptr<HeroData>& heroData);
    // The upgrade's price: goldPerLevel x currentLevel in 32 bits, then widened.
    [[nodiscard]] static std::int64_t UpgradeCost(std::int32_t goldPerLevel, std::int32_t currentLevel);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void EnsureInitialized();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void RefreshSelectedHero();
    void ShowSelectedHero();
    void RefreshOnItemEquipped(int heroIndex);
    void RefreshOnHeroEnhanced(const std::shared_ptr<HeroData>& hero);
    void ClearSelection();
    void HideSkillTooltip();
    // After a learn or an upgrade: the skill's cell and the buttons; for a passive the whole panel.
    void RedrawLearnedSkill(std::int32_t heroIndex, std::int32_t skillId, const std::shared_ptr<HeroData>& record);
    engine::Routine HeroChangeRefreshRoutine();

    int selectedHeroIndex = -1;
    std::shared_ptr<HeroData> selectedHeroData;
    bool isInitialized = false;
    std::vector<engine::Subscription> events;
    std::vector<engine::Subscription> buttonClicks;
};

}  // namespace game
