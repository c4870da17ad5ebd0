// The hero roster grid.
#include "ui/hero_list_panel.h"

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/hero_roster_service.h"
#include "ui/hero_management_ui.h"
#include "ui/hero_slot.h"

namespace game {

// Builds the scrolling roster grid and fills it with one cell per slot of the player's hero limit.
// The panel object is inactive while its references are set, because Awake gives up on the layout
// if the grid object is still unset. Initialize stores the owner and draws the first cells; later
// redraws discard all cells and read the roster again. The selected index is kept apart from the
// cells, and each redraw applies it to the new ones.
HeroListPanel& HeroListPanel::Build(engine::Transform& parent, engine::Vector2 size) {
    engine::ui::RectTransform& root = engine::ui::CreateElement("HeroList", parent, size);
    root.gameObject().SetActive(false);
    HeroListPanel& self = root.gameObject().AddComponent<HeroListPanel>();
    engine::ui::ScrollRect& scroll = engine::ui::CreateScrollView("HeroScroll", root.gameObject().transform(), size);
    self.scrollRect = &scroll;
    engine::ui::RectTransform* content = scroll.content();
    if (auto* column = content->gameObject().GetComponent<engine::ui::VerticalLayoutGroup>()) {
        column->SetChildControlHeight(true);  // the grid's height is what its rows need
    }
    self.heroGridParent = &engine::ui::CreateElement("Grid", content->gameObject().transform(), {size.x, 0.0f}).gameObject();
    root.gameObject().SetActive(true);
    return self;
}

void HeroListPanel::Awake() { SetupGrid(); }

void HeroListPanel::OnDestroy() { ClearSlots(); }

// Reuses a layout already on the grid. With the default 5 columns a row takes 5 x 160 + 4 x 20 + 2
// x 20 = 920 units.
void HeroListPanel::SetupGrid() {
    engine::GameObject* grid = heroGridParent.Get();
    if (grid == nullptr) return;
    auto* layout = grid->GetComponent<engine::ui::GridLayoutGroup>();
    if (layout == nullptr) layout = &grid->AddComponent<engine::ui::GridLayoutGroup>();
    layout->SetCellSize({160.0f, 200.0f});
    layout->SetSpacing({20.0f, 20.0f});
    layout->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(slotsPerRow);
    layout->SetChildAlignment(engine::ui::TextAnchor::UpperLeft);
    layout->SetPadding({20.0f, 20.0f, 20.0f, 20.0f});
}

void HeroListPanel::Initialize(HeroManagementUI* ui) {
    // Set before the refresh, which hands the owner to each new cell.
    ownerUI = ui;
    RefreshHeroList();
}

void HeroListPanel::ClearSlots() {
    for (const engine::Ref<HeroSlot>& slot : heroSlots) {
        // The reference is empty if a cell was already destroyed elsewhere.
        if (HeroSlot* s = slot.Get()) engine::DestroyImmediate(s->gameObject());
    }
    heroSlots.clear();
}

// Null for -1 (nothing selected), for an index past the end and for a destroyed cell.
HeroSlot* HeroListPanel::SlotAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= heroSlots.size()) return nullptr;
    return heroSlots[static_cast<std::size_t>(index)].Get();
}

void HeroListPanel::RefreshHeroList() {
    const DataManager* hub = DataManager::Instance();
    HeroDataManager* roster = hub != nullptr && hub->IsDataLoaded() ? hub->HeroDataManager() : nullptr;
    // Leaves before ClearSlots, so the old cells stay while the data is not loaded.
    if (roster == nullptr) return;
    maxSlotCount = HeroRosterService::GetCurrentMaxHeroCount(roster);
    const std::vector<std::shared_ptr<HeroData>>& heroes = roster->Heroes();
    const int current = roster->LastUsedHeroIndex();
    ClearSlots();
    engine::GameObject* grid = heroGridParent.Get();
    engine::Transform& parent = grid != nullptr ? grid->transform() : transform();
    // A negative limit would turn into a huge size_t without the clamp.
    heroSlots.reserve(static_cast<std::size_t>(std::max(0, maxSlotCount)));
    for (int index = 0; index < maxSlotCount; ++index) {
        HeroSlot& slot = HeroSlot::Build(parent, index);
        slot.Initialize(ownerUI.Get(), index);
        // With a limit of 8 and 6 heroes, cells 0 to 5 show heroes, and 6 and 7 are empty.
        if (static_cast<std::size_t>(index) < heroes.size()) {
            slot.SetHeroData(heroes[static_cast<std::size_t>(index)], index == current);
            if (index == selectedIndex) slot.SetSelected(true);
        } else {
            slot.SetEmpty();
        }
        heroSlots.emplace_back(&slot);
    }
    if (engine::ui::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void HeroListPanel::RefreshHeroSlot(int index) {
    HeroSlot* slot = SlotAt(index);
    const DataManager* hub = DataManager::Instance();
    const HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    if (slot == nullptr || roster == nullptr) return;
    std::shared_ptr<HeroData> hero = roster->HeroAt(index);
    // A slot without a hero is left as drawn; only a full refresh empties it.
    if (hero == nullptr) return;
    slot->SetHeroData(std::move(hero), index == roster->LastUsedHeroIndex());
    if (index == selectedIndex) slot->SetSelected(true);
}

void HeroListPanel::SetSelectedHero(int index) {
    // The old cell must be found before selectedIndex is overwritten.
    if (HeroSlot* old = SlotAt(selectedIndex)) old->SetSelected(false);
    selectedIndex = index;
    if (HeroSlot* now = SlotAt(selectedIndex)) now->SetSelected(true);
}

}  // namespace game
