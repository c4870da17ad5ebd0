// One cell of the hero roster grid: the hero's class icon and name, its name (marked when sealed,
// with its level when enhanced), its combat power, the lock and current-hero marks, a highlight
// while selected and a frame in its rarity's colour; or the empty-slot label. A tap on a filled
// cell selects its hero on the screen; taps on empty cells do nothing.
#pragma once

#include <memory>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "persistence/user_data.h"

namespace game {

class HeroManagementUI;

class HeroSlot final : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    static constexpr engine::Color kCommonFrameColor{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color kRareFrameColor{0.2f, 0.4f, 1.0f, 1.0f};
    static constexpr engine::Color kLegendaryFrameColor{0.6f, 0.2f, 0.8f, 1.0f};
    static constexpr engine::Color kMythicFrameColor{1.0f, 0.5f, 0.0f, 1.0f};
    static constexpr engine::Color kEmptyFrameColor{0.5f, 0.5f, 0.5f, 0.3f};

    engine::Ref<engine::ui::Image> backgroundImage;  // the cell's own image when none is set
    engine::Ref<engine::ui::Image> classIconImage;
    engine::Ref<engine::ui::Image> rarityFrameImage;
    engine::Ref<engine::GameObject> selectedIndicator;
    engine::Ref<engine::ui::Text> classNameText;
    engine::Ref<engine::ui::Text> heroNameText;
    engine::Ref<engine::GameObject> lockedIcon;
    engine::Ref<engine::GameObject> currentHeroIndicator;
    engine::Ref<engine::GameObject> dividerLine;  // layout only
    engine::Ref<engine::ui::Text> combatPowerText;
    engine::Color normalBgColor{0.161f, 0.141f, 0.118f, 1.0f};
    engine::Color selectedBgColor{0.278f, 0.235f, 0.18f, 1.0f};
    engine::Color sealedBgColor{0.3f, 0.1f, 0.1f, 1.0f};

    // The cell template: "Slot<index>" under `parent` with "RarityFrame", "ClassIcon",
    // "ClassNameText", "HeroNameText", "Divider", "CombatPowerText", "LockedIcon",
    // "CurrentHeroIndicator" and "SelectedIndicator".
    static HeroSlot& Build(engine::Transform& parent, int index);

    // Owner and slot index; clears the display.
    void Initialize(HeroManagementUI* ui, int index);
    void SetHeroData(std::shared_ptr<game::HeroData> data, bool isCurrentHero);
    void SetSelected(bool selected);
    void SetEmpty();

    [[nodiscard]] int HeroIndex() const { return heroIndex; }
    [[nodiscard]] const std::shared_ptr<game::HeroData>& HeroData() const { return heroData; }
    [[nodiscard]] bool IsEmpty() const { return heroData == nullptr; }
    [[nodiscard]] bool IsSelected() const { return isSelected; }

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void ResetDisplay();
    void PaintBackground();

    engine::Ref<HeroManagementUI> ownerUI;
    int heroIndex = -1;
    std::shared_ptr<game::HeroData> heroData;
    bool isSelected = false;
};

}  // namespace game
