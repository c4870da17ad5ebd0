// The roster grid of the hero management screen: one cell per hero slot of the player's limit,
// the owned heroes in roster order and empty cells after them, in a scrolling grid of
// `slotsPerRow` columns. Every refresh destroys the cells at once and builds them again; the
// highlighted index lives here, so it survives the rebuilds.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/scroll_rect.h"

namespace game {

class HeroManagementUI;
class HeroSlot;

class HeroListPanel final : public engine::Component {
public:
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> heroGridParent;
    int slotsPerRow = 5;

    // The grid "HeroList" under `parent`: "HeroScroll/Viewport/Content/Grid", each cell built by
    // HeroSlot::Build.
    static HeroListPanel& Build(engine::Transform& parent, engine::Vector2 size);

    void Initialize(HeroManagementUI* ui);
    void RefreshHeroList();
    void RefreshHeroSlot(int index);
    void SetSelectedHero(int index);

    [[nodiscard]] const std::vector<engine::Ref<HeroSlot>>& Slots() const { return heroSlots; }
    [[nodiscard]] int MaxSlotCount() const { return maxSlotCount; }
    [[nodiscard]] int SelectedIndex() const { return selectedIndex; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetupGrid();
    void ClearSlots();
    [[nodiscard]] HeroSlot* SlotAt(int index) const;

    engine::Ref<HeroManagementUI> ownerUI;
    std::vector<engine::Ref<HeroSlot>> heroSlots;
    int maxSlotCount = 0;
    int selectedIndex = -1;
};

}  // namespace game
