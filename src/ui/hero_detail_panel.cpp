// The hero detail panel: its sections, the skill selection and the buttons.
#include "ui/hero_detail_panel.h"

#include <string>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/inventory_data_manager.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "rules/enum_names.h"
#include "rules/equipment_slot_helper.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "ui/equipment_slot_ui.h"
#include "ui/hero_management_ui.h"
#include "ui/hero_screen_texts.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"
#include "ui/skill_slot_ui.h"

namespace game {

namespace {

// Canvas units from the screen's centre (1080 x 1920): the stats on the left, the equipment on
// the right, the skills below them and the buttons along the bottom.
constexpr engine::Vector2 kStatsViewSize{500.0f, 560.0f};
// Centre (-260, -90) with half the view size, 250 x 280, spans x -510 to -10 and y -370 to 190.
// The equipment block mirrors it on x 10 to 510, which leaves a 20 unit gap down the middle.
constexpr engine::Vector2 kStatsViewPosition{-260.0f, -90.0f};
constexpr engine::Vector2 kEquipmentSize{500.0f, 560.0f};
constexpr engine::Vector2 kEquipmentPosition{260.0f, -90.0f};
constexpr engine::Vector2 kSkillGridSize{1000.0f, 270.0f};
// Height 270 around -540 covers y -675 to -405, so the grid starts 35 units under the stats and
// equipment blocks, whose lower edge is -370. Change one of these and the others have to follow.
constexpr engine::Vector2 kSkillGridPosition{0.0f, -540.0f};
constexpr float kButtonRowY = -840.0f;
// The buttons stand 210 units apart in Build, so a width of 190 leaves 20 units between
// neighbours. A wider button has to bring new x positions with it.
constexpr engine::Vector2 kButtonSize{190.0f, 90.0f};

// All buttons share one row and size, so callers pick only the label and the x position. An empty
// label is for buttons whose text depends on the hero or skill and is written on refresh.
engine::ui::Button& PlacedButton(std::string name, engine::Transform& parent, std::string_view label, float x) {
    engine::ui::Button& button = engine::ui::CreateButton(std::move(name), parent, label, kButtonSize);
    button.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({x, kButtonRowY});
    return button;
}

// The column count is fixed, so callers must choose it to fit the parent's width: columns x cell
// plus (columns - 1) x spacing.
engine::ui::GridLayoutGroup& GridOf(engine::GameObject& object, engine::Vector2 cell, float spacing, int columns) {
    auto& grid = object.AddComponent<engine::ui::GridLayoutGroup>();
    grid.SetCellSize(cell);
    grid.SetSpacing({spacing, spacing});
    grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(columns);
    grid.SetChildAlignment(engine::ui::TextAnchor::UpperLeft);
    return grid;
}

// Accepts null, so a panel built without one of its buttons can still run every refresh.
void SetShown(engine::ui::Button* button, bool shown) {
    if (button != nullptr) button->gameObject().SetActive(shown);
}

// Null when there is no DataManager instance, so callers check the result before each use.
HeroDataManager* Roster() {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->HeroDataManager() : nullptr;
}

// The hero's automatic use of a skill: on unless switched off.
bool AutoUseOf(const HeroData& hero, int skillId) {
    // A missing entry counts as on; only a stored false switches the skill off. RefreshSkills
    // fills in the same default, so both paths agree for a learned skill.
    const auto it = hero.skillAutoUse.find(skillId);
    return it == hero.skillAutoUse.end() || it->second;
}

}  // namespace

// The root is switched off before the component is added and stays off until every reference is
// set, because Awake binds the buttons from those references and skips the ones that are null.
// Moving an assignment below the final activation would leave that button without a click handler.
// The returned panel is inactive until SetHeroData gets a hero.
HeroDetailPanel& HeroDetailPanel::Build(engine::Transform& parent, HeroManagementUI* ui) {
    engine::GameObject& root = engine::ui::CreateStretched("HeroDetailPanel", parent).gameObject();
    root.SetActive(false);
    HeroDetailPanel& self = root.AddComponent<HeroDetailPanel>();
    self.managementUI = ui;
    engine::Transform& t = root.transform();

    engine::ui::ScrollRect& scroll = engine::ui::CreateScrollView("StatsScroll", t, kStatsViewSize);
    scroll.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(kStatsViewPosition);
    self.statsScroll = &scroll;
    // The text is 480 wide inside a 500 wide view and 1500 tall against 560 visible, so it scrolls
    // vertically. It starts empty, which keeps the first OnEnable from starting a layout pass.
    engine::ui::Text& stats =
        engine::ui::CreateText("StatsText", scroll.content()->gameObject().transform(), "", 22, {480.0f, 1500.0f});
    stats.SetSupportRichText(true);
    stats.SetRaycastTarget(false);
    self.statsText = &stats;

    engine::GameObject& equipment = engine::ui::CreateElement("Equipment", t, kEquipmentSize).gameObject();
    equipment.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(kEquipmentPosition);
    // Four columns take 4 x 110 + 3 x 12 = 476 of the 500 units. Four rows take the same 476 of
    // 560; a fifth would need 598 and run out of the block.
    GridOf(equipment, {110.0f, 110.0f}, 12.0f, 4);
    // One cell per slot kind. RefreshEquipment finds a cell by its SlotType and not by its
    // position, so this order affects only the layout.
    for (const EquipmentSlot slot : EquipmentSlotHelper::GetAllSlots()) {
        self.equipmentSlots.emplace_back(&EquipmentSlotUI::Build(equipment.transform(), slot));
    }

    engine::GameObject& skills = engine::ui::CreateElement("SkillGrid", t, kSkillGridSize).gameObject();
    skills.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(kSkillGridPosition);
    // Seven columns take 7 x 120 + 6 x 12 = 912 of 1000 units, and an eighth would need 1044. Two
    // rows take 252 of 270, so up to 14 skills fit the block.
    GridOf(skills, {120.0f, 120.0f}, 12.0f, 7);
    self.skillGridParent = &skills;

    // The hero buttons and the skill buttons reuse the same places: change and learn at -420, lock
    // and upgrade at -210, enhance and toggle at 0. This works because each refresh hides all
    // seven buttons before showing its own set, so the two sets are not visible together.
    self.changeHeroButton = &PlacedButton("ChangeHeroButton", t, screen_texts::Show(hero_texts::ChangeHeroLabel), -420.0f);
    engine::ui::Button& lock = PlacedButton("LockButton", t, "", -210.0f);
    self.lockButton = &lock;
    self.lockButtonText = lock.gameObject().GetComponentInChildren<engine::ui::Text>(true);
    self.enhanceButton = &PlacedButton("EnhanceButton", t, screen_texts::Show(screen_texts::EnhanceConfirm), 0.0f);
    self.sellButton = &PlacedButton("SellButton", t, screen_texts::Show(hero_texts::SellLabel), 210.0f);
    self.learnSkillButton = &PlacedButton("LearnSkillButton", t, screen_texts::Show(hero_texts::LearnLabel), -420.0f);
    self.upgradeSkillButton = &PlacedButton("UpgradeSkillButton", t, screen_texts::Show(hero_texts::UpgradeLabel), -210.0f);
    engine::ui::Button& toggle = PlacedButton("ToggleSkillButton", t, "", 0.0f);
    self.toggleSkillButton = &toggle;
    self.toggleSkillButtonText = toggle.gameObject().GetComponentInChildren<engine::ui::Text>(true);
    root.SetActive(true);   // wakes the panel and its cells
    root.SetActive(false);  // no hero shown yet
    return self;
}

// ---- Life cycle ------------------------------------------------------------------------------

void HeroDetailPanel::Awake() {
    // The handlers capture this, so the subscriptions are kept in buttonClicks and released in
    // OnDestroy. A button that is null here gets no handler later, as nothing binds it again.
    const auto bind = [this](engine::Ref<engine::ui::Button>& button, void (HeroDetailPanel::*action)()) {
        if (engine::ui::Button* b = button.Get()) buttonClicks.push_back(b->onClick().Subscribe([this, action] { (this->*action)(); }));
    };
    bind(changeHeroButton, &HeroDetailPanel::OnChangeHeroClicked);
    bind(lockButton, &HeroDetailPanel::OnLockClicked);
    bind(enhanceButton, &HeroDetailPanel::OnEnhanceClicked);
    bind(sellButton, &HeroDetailPanel::OnSellClicked);
    bind(learnSkillButton, &HeroDetailPanel::OnLearnSkillClicked);
    bind(upgradeSkillButton, &HeroDetailPanel::OnUpgradeSkillClicked);
    bind(toggleSkillButton, &HeroDetailPanel::OnToggleAutoUseClicked);
}

void HeroDetailPanel::OnEnable() {
    // Text set while the screen was closed had its layout pass skipped by StartIfActive; this
    // makes up for it once the panel is enabled.
    if (const engine::ui::Text* text = statsText.Get(); text != nullptr && !text->text().empty()) {
        StartIfActive(StatsLayoutRefreshRoutine());
    }
    // The panel follows item changes only while enabled; OnDisable ends the subscription, and each
    // new enable makes a fresh one.
    itemEnhanced = InventoryDataManager::OnItemEnhanced().Subscribe([this](const ItemInstance& item) { RefreshOnItemEnhanced(item); });
}

void HeroDetailPanel::OnDisable() { itemEnhanced.Unsubscribe(); }

void HeroDetailPanel::OnDestroy() {
    // Subscriptions go before the list of cells they listen to, the same order as in
    // UnhookSkillSlots. The cells need no Destroy here.
    skillClicks.clear();  // the cells go with the panel
    skillSlots.clear();
    itemEnhanced.Unsubscribe();
    buttonClicks.clear();
}

// For an inactive panel the routine is dropped, not postponed. A lost layout pass is repeated by
// OnEnable, but a lost skill reselection is not, and the panel then stays on the hero buttons.
void HeroDetailPanel::StartIfActive(engine::Routine routine) {
    // A panel shown while its screen is closed redraws without the one-frame steps.
    if (gameObject().activeInHierarchy()) (void)StartRoutine(std::move(routine));
}

// ---- Showing ---------------------------------------------------------------------------------

void HeroDetailPanel::SetHeroData(int heroIndex, const std::shared_ptr<HeroData>& heroData) {
    currentHeroIndex = heroIndex;
    currentHeroData = heroData;
    // Null hides the panel and leaves the selected skill id untouched, so the next hero shown
    // still tries to reselect that skill.
    if (heroData == nullptr) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    RefreshStats();
    RefreshEquipment();
    RefreshSkills();
    RefreshButtons();
    ClearSkillSelection();
}

void HeroDetailPanel::RefreshStats() {
    engine::ui::Text* text = statsText.Get();
    if (text == nullptr || currentHeroData == nullptr) return;
    text->SetText(statsTextBuilder.CalculateStatsText(currentHeroIndex, currentHeroData.get()));
    StartIfActive(StatsLayoutRefreshRoutine());
}

// Waits a frame after the text changed, then updates the canvases and rebuilds the text's parent,
// and scrolls last, so that the position applies to the new height. References are read after the
// wait because the objects may be gone by then.
engine::Routine HeroDetailPanel::StatsLayoutRefreshRoutine() {
    co_await engine::NextFrame();
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::ui::Text* text = statsText.Get();
    if (text == nullptr) co_return;
    if (engine::Transform* parent = text->gameObject().transform().parent()) {
        if (auto* rect = parent->gameObject().GetComponent<engine::ui::RectTransform>()) {
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
    if (engine::ui::ScrollRect* scroll = statsScroll.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

// Every cell is cleared before anything is filled, so a slot whose item was taken off ends up
// empty, also when there is no ItemManager. Items with an empty or unknown slot name, or without
// catalogue data, are passed over.
void HeroDetailPanel::RefreshEquipment() {
    if (equipmentSlots.empty() || currentHeroData == nullptr) return;
    for (const engine::Ref<EquipmentSlotUI>& slot : equipmentSlots) {
        if (EquipmentSlotUI* s = slot.Get()) s->Clear();
    }
    const ItemManager* items = ItemManager::Instance();
    if (items == nullptr) return;
    for (const ItemInstance& item : items->GetHeroEquippedItems(currentHeroIndex)) {
        if (item.equippedSlot.empty()) continue;
        const std::optional<EquipmentSlot> slot = ParseEnum<EquipmentSlot>(item.equippedSlot);
        if (!slot) continue;
        for (const engine::Ref<EquipmentSlotUI>& cell : equipmentSlots) {
            EquipmentSlotUI* c = cell.Get();
            if (c == nullptr || c->SlotType() != *slot) continue;
            if (const ItemData* data = items->GetItemData(item.itemUniqueId)) c->SetItem(data, item.enhanceLevel);
            // Only the first cell of the matching kind is filled. If two items name the same slot,
            // both are written to that one cell in list order.
            break;
        }
    }
}

void HeroDetailPanel::UnhookSkillSlots() {
    // The click subscriptions are dropped first, so a cell waiting for its destruction can no
    // longer change the selection.
    skillClicks.clear();
    for (const engine::Ref<SkillSlotUI>& slot : skillSlots) {
        SkillSlotUI* s = slot.Get();
        if (s == nullptr) continue;
        // Out of the way of the new cells (which take the same names) until the frame's end.
        s->gameObject().SetName("RemovedSkill");
        s->gameObject().SetActive(false);
        engine::Destroy(s->gameObject());
    }
    skillSlots.clear();
}

// Rebuilds the whole grid from the catalogue entry of the hero's kind and adds the hero's own
// levels. Without an entry or a skill table the grid stays empty, since the old cells are already
// removed by then.
void HeroDetailPanel::RefreshSkills() {
    engine::GameObject* grid = skillGridParent.Get();
    if (grid == nullptr) return;
    // Read before anything else changes, for SkillReselectRoutine at the end. The selected cell is
    // forgotten below because it is among the cells being removed.
    const int remembered = selectedSkillId;
    UnhookSkillSlots();
    selectedSkillSlot = nullptr;
    learnableSkillsById.clear();
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* entry = catalogue != nullptr && currentHeroData != nullptr ? catalogue->GetHeroData(currentHeroData->heroUniqueId) : nullptr;
    if (entry == nullptr) return;
    const HeroSkillData* table = entry->SkillData();
    if (table == nullptr) {
        engine::Log::Warning("HeroDetailPanel: {} has no skill data; its skill grid stays empty", entry->DisplayName());
        return;
    }
    HeroData& hero = *currentHeroData;
    int index = 0;
    for (const std::shared_ptr<const LearnableSkill>& learnable : table->GetAllLearnableSkills()) {
        if (learnable == nullptr || learnable->skillData == nullptr) continue;
        const int id = static_cast<int>(learnable->skillData->skillId);
        // The index advances only for usable entries, so skipped ones leave no gap in the cell
        // numbers.
        SkillSlotUI& cell = SkillSlotUI::Build(grid->transform(), index++);
        int level = 0;
        bool learned = false;
        bool autoUse = true;
        // Having an entry in the hero's skills is what makes a skill learned here; the value is
        // its level.
        if (const auto it = hero.skills.find(id); it != hero.skills.end()) {
            level = it->second;
            learned = true;
            // Keeps a stored choice, including false, and adds true only where there is none.
            const auto [use, inserted] = hero.skillAutoUse.try_emplace(id, true);  // in memory only
            autoUse = use->second;
        }
        // The cell is given the address of the panel's own copy. The map is emptied only after
        // UnhookSkillSlots has taken the old cells down. A skill id listed twice overwrites its
        // copy and still gets two cells.
        const LearnableSkill& copy = learnableSkillsById.insert_or_assign(id, *learnable).first->second;
        cell.SetSkill(&copy, level, learned, autoUse);
        skillClicks.push_back(cell.OnSkillClicked.Subscribe([this](int skillId) { OnSkillSlotClicked(skillId); }));
        skillSlots.emplace_back(&cell);
    }
    // Ids of 0 or below mean that no skill was selected.
    if (remembered > 0) StartIfActive(SkillReselectRoutine(remembered));
}

engine::Routine HeroDetailPanel::SkillReselectRoutine(int skillId) {
    co_await engine::NextFrame();
    // Without this check, a tap on the same skill during the wait would be undone:
    // OnSkillSlotClicked treats a second call with the selected id as a deselection.
    if (selectedSkillId > 0) co_return;  // a skill was tapped meanwhile
    for (const engine::Ref<SkillSlotUI>& slot : skillSlots) {
        const SkillSlotUI* s = slot.Get();
        if (s != nullptr && s->GetSkillId() == skillId) {
            OnSkillSlotClicked(skillId);
            co_return;
        }
    }
    // This hero's kind cannot learn the remembered skill: the hero buttons stay.
    ClearSkillSelection();
}

// ---- Buttons ---------------------------------------------------------------------------------

void HeroDetailPanel::HideAllButtons() {
    for (engine::ui::Button* button : {changeHeroButton.Get(), lockButton.Get(), enhanceButton.Get(), sellButton.Get(),
                                       learnSkillButton.Get(), upgradeSkillButton.Get(), toggleSkillButton.Get()}) {
        SetShown(button, false);
    }
}

// The selected skill id alone decides which set of buttons appears; -1, set by
// ClearSkillSelection, gives the hero set.
void HeroDetailPanel::RefreshButtons() {
    if (selectedSkillId <= 0) {
        RefreshHeroButtons();
    } else {
        RefreshSkillButtons();
    }
}

void HeroDetailPanel::RefreshHeroButtons() {
    HideAllButtons();
    if (currentHeroData == nullptr) return;
    const HeroData& hero = *currentHeroData;
    const HeroDataManager* roster = Roster();
    // Without a roster no hero counts as current, so the change button shows, and the sell button
    // too if the hero is unlocked.
    const bool isCurrent = roster != nullptr && currentHeroIndex == roster->LastUsedHeroIndex();
    SetShown(changeHeroButton.Get(), !isCurrent);
    SetShown(lockButton.Get(), true);
    if (engine::ui::Text* label = lockButtonText.Get()) {
        // The label names what a tap will do, not the present state: a locked hero shows the
        // unlock text.
        label->SetText(screen_texts::Show(hero.isLocked ? screen_texts::UnlockLabel : screen_texts::LockLabel));
    }
    // Lock, seal and top enhance level each hide the button. A locked hero that is not the current
    // one is left with only change and unlock.
    SetShown(enhanceButton.Get(), !hero.isLocked && !hero.isSealed && hero.enhanceLevel < kMaxHeroEnhanceLevel);
    SetShown(sellButton.Get(), !hero.isLocked && !isCurrent);
}

// The pointer leads into the map that RefreshSkills empties, so use it at once and don't keep it
// across a refresh.
const LearnableSkill* HeroDetailPanel::LearnableEntry(int skillId) const {
    const auto it = learnableSkillsById.find(skillId);
    return it != learnableSkillsById.end() ? &it->second : nullptr;
}

const LearnableSkill* HeroDetailPanel::SelectedEntry() const {
    // The copy taken when the skill was tapped comes first; the map is consulted only when that
    // tap found no entry.
    if (selectedLearnableSkill) return &*selectedLearnableSkill;
    return LearnableEntry(selectedSkillId);
}

void HeroDetailPanel::RefreshSkillButtons() {
    HideAllButtons();
    const SkillSlotUI* cell = selectedSkillSlot.Get();
    // All buttons stay hidden when the selected cell is gone, for example between RefreshSkills
    // and ClearSkillSelection in SetHeroData.
    if (cell == nullptr || currentHeroData == nullptr) return;
    const HeroData& hero = *currentHeroData;
    if (cell->IsLearned()) {
        const auto it = hero.skills.find(selectedSkillId);
        const int level = it != hero.skills.end() ? it->second : 0;
        const LearnableSkill* entry = SelectedEntry();
        const int maximum = entry != nullptr ? entry->maxSkillLevel : SkillSlotUI::kDefaultMaxLevel;
        // Level 4 of 5 shows the upgrade button, level 5 of 5 hides it. Without an entry the
        // slot's default maximum is used.
        SetShown(upgradeSkillButton.Get(), level < maximum);
        const SkillData* skill = cell->GetSkillData();
        // Only active skills get the automatic-use switch.
        if (skill != nullptr && skill->skillType == SkillType::Active) {
            SetShown(toggleSkillButton.Get(), true);
            if (engine::ui::Text* label = toggleSkillButtonText.Get()) {
                label->SetText(screen_texts::Show(AutoUseOf(hero, selectedSkillId) ? hero_texts::AutoUseOn : hero_texts::AutoUseOff));
            }
        }
    } else {
        // A skill that can't be learned yet shows no button at all, not a disabled one.
        SetShown(learnSkillButton.Get(), IsSkillLearnable(selectedSkillId));
    }
}

// Account level, hero enhance level and gold must all reach the entry's values; equal is enough,
// so 500 gold pays a cost of 500. Without a DataManager the answer is no, but without a
// ResourceManager the gold check is skipped.
bool HeroDetailPanel::IsSkillLearnable(int skillId) const {
    const DataManager* hub = DataManager::Instance();
    if (currentHeroData == nullptr || hub == nullptr) return false;
    const LearnableSkill* entry = selectedLearnableSkill && selectedLearnableSkill->skillData != nullptr &&
                                          static_cast<int>(selectedLearnableSkill->skillData->skillId) == skillId
                                      ? &*selectedLearnableSkill
                                      : LearnableEntry(skillId);
    if (entry == nullptr) return false;
    if (hub->AccountLevel() < entry->requiredAccountLevel) return false;
    if (currentHeroData->enhanceLevel < entry->requiredHeroEnhanceLevel) return false;
    const ResourceManager* resources = hub->ResourceManager();
    return resources == nullptr || resources->Gold() >= entry->goldCost;
}

void HeroDetailPanel::OnChangeHeroClicked() {
    if (HeroManagementUI* ui = managementUI.Get()) ui->OnChangeHeroButtonClicked();
}

void HeroDetailPanel::OnLockClicked() {
    if (HeroManagementUI* ui = managementUI.Get()) ui->OnLockToggleClicked();
}

void HeroDetailPanel::OnEnhanceClicked() {
    if (HeroManagementUI* ui = managementUI.Get()) ui->OnEnhanceButtonClicked();
}

void HeroDetailPanel::OnSellClicked() {
    if (HeroManagementUI* ui = managementUI.Get()) ui->OnSellButtonClicked();
}

void HeroDetailPanel::OnLearnSkillClicked() {
    HeroManagementUI* ui = managementUI.Get();
    if (ui == nullptr || selectedSkillId <= 0 || currentHeroData == nullptr) return;
    const LearnableSkill* entry = SelectedEntry();
    // The panel only passes on the request with its price; it neither takes gold nor adds the
    // skill here.
    ui->OnSkillLearnButtonClicked(currentHeroIndex, selectedSkillId, entry != nullptr ? entry->goldCost : kFallbackLearnCost);
}

void HeroDetailPanel::OnUpgradeSkillClicked() {
    HeroManagementUI* ui = managementUI.Get();
    if (ui == nullptr || selectedSkillId <= 0 || currentHeroData == nullptr) return;
    const auto it = currentHeroData->skills.find(selectedSkillId);
    if (it == currentHeroData->skills.end()) {
        engine::Log::Warning("HeroDetailPanel: skill {} is not learned; nothing to upgrade", selectedSkillId);
        return;
    }
    const int level = it->second;
    const LearnableSkill* entry = SelectedEntry();
    const int maximum = entry != nullptr ? entry->maxSkillLevel : SkillSlotUI::kDefaultMaxLevel;
    const int goldPerLevel = entry != nullptr ? entry->goldPerLevel : kFallbackGoldPerLevel;
    // The success rate is asked for the level the skill has now, before the upgrade.
    const float rate = entry != nullptr ? entry->GetUpgradeSuccessRate(level) : kFallbackUpgradeRate;
    // Checked again although the button is hidden at the maximum, since the button shows the state
    // of the last refresh and the level is read fresh here.
    if (level >= maximum) {
        engine::Log::Warning("HeroDetailPanel: skill {} is at its maximum level {}", selectedSkillId, maximum);
        return;
    }
    ui->OnSkillUpgradeButtonClicked(currentHeroIndex, selectedSkillId, level, maximum, goldPerLevel, rate);
}

void HeroDetailPanel::OnToggleAutoUseClicked() {
    if (selectedSkillId <= 0 || currentHeroData == nullptr) return;
    // A skill without a stored choice counts as on, so its first toggle stores false.
    const bool now = !AutoUseOf(*currentHeroData, selectedSkillId);
    currentHeroData->skillAutoUse[selectedSkillId] = now;
    if (SkillSlotUI* cell = selectedSkillSlot.Get()) cell->SetAutoUse(now);
    if (engine::ui::Text* label = toggleSkillButtonText.Get()) {
        label->SetText(screen_texts::Show(now ? hero_texts::AutoUseOn : hero_texts::AutoUseOff));
    }
    // The shown hero, the cell and the label are already changed by now; without a roster the new
    // choice stays on this hero object only.
    if (HeroDataManager* roster = Roster()) roster->SetHeroSkillAutoUse(currentHeroIndex, selectedSkillId, now);
}

// ---- The skill selection ---------------------------------------------------------------------

void HeroDetailPanel::OnSkillSlotClicked(int skillId) {
    // A second tap on the selected skill deselects it and brings the hero buttons back.
    if (skillId > 0 && skillId == selectedSkillId) {
        ClearSkillSelection();
        return;
    }
    selectedSkillId = skillId;
    // Reset before the lookup, so that a skill without an entry does not keep the previous skill's
    // costs and maximum.
    selectedLearnableSkill.reset();
    if (const LearnableSkill* entry = LearnableEntry(skillId)) selectedLearnableSkill = *entry;
    selectedSkillSlot = nullptr;
    for (const engine::Ref<SkillSlotUI>& slot : skillSlots) {
        SkillSlotUI* s = slot.Get();
        if (s == nullptr) continue;
        // Every cell is visited, not just the match, so the old highlight goes off in the same
        // pass. The matching cell must be stored before RefreshButtons, which reads it.
        const bool match = s->GetSkillId() == skillId;
        s->SetSelected(match);
        if (match) selectedSkillSlot = s;
    }
    RefreshButtons();
}

void HeroDetailPanel::ClearSkillSelection() {
    selectedSkillId = -1;
    selectedSkillSlot = nullptr;
    selectedLearnableSkill.reset();
    for (const engine::Ref<SkillSlotUI>& slot : skillSlots) {
        if (SkillSlotUI* s = slot.Get()) s->SetSelected(false);
    }
    RefreshButtons();
}

// Redraws the selected cell in place after its level or automatic use changed, without rebuilding
// the grid, so the selection survives. A call for any other skill does nothing.
void HeroDetailPanel::UpdateSkillsAndButtons(int skillId) {
    SkillSlotUI* cell = selectedSkillSlot.Get();
    if (skillId != selectedSkillId || cell == nullptr || currentHeroData == nullptr) return;
    const auto it = currentHeroData->skills.find(skillId);
    const int level = it != currentHeroData->skills.end() ? it->second : 0;
    const bool autoUse = AutoUseOf(*currentHeroData, skillId);
    if (const LearnableSkill* entry = LearnableEntry(skillId)) {
        cell->SetSkill(entry, level, level > 0, autoUse);
    } else {
        // Without a catalogue entry the cell is set by id alone.
        cell->SetSkill(skillId, level, level > 0, autoUse);
    }
    RefreshButtons();
}

void HeroDetailPanel::RefreshOnItemEnhanced(const ItemInstance& item) {
    // Enhancing an item that is in the bag or worn by another hero changes nothing shown here.
    // Skills and buttons are left alone, as neither is drawn from items.
    if (currentHeroData == nullptr || !item.IsEquipped() || item.equippedHeroIndex != currentHeroIndex) return;
    RefreshEquipment();
    RefreshStats();
}

}  // namespace game
