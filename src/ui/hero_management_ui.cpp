// The hero management screen: opening, the selection, and every action on a hero and its skills.
#include "ui/hero_management_ui.h"

#include <utility>

#include "combat/field_services.h"
#include "combat/hero_processor.h"
#include "combat/skill_manager.h"
#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/service.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/hero_roster_service.h"
#include "persistence/item_manager.h"
#include "persistence/resource_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "rules/hero_rarity_rules.h"
#include "rules/hero_skill_data.h"
#include "ui/enhance_confirm_popup.h"
#include "ui/hero_detail_panel.h"
#include "ui/hero_list_panel.h"
#include "ui/hero_screen_texts.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"
#include "ui/simple_confirm_popup.h"
#include "ui/skill_tooltip.h"

namespace game {

namespace {

// Canvas units from the screen's centre (1080 x 1920): the count and buttons at the top, the grid
// below them, the detail panel in the lower part.
constexpr engine::Color kScreenColor{0.05f, 0.045f, 0.04f, 0.97f};
// The width leaves 20 units on each side of the 1080 wide canvas and must hold the columns that
// HeroListPanel::SetupGrid lays out.
constexpr engine::Vector2 kGridSize{1040.0f, 640.0f};
constexpr engine::Vector2 kGridPosition{0.0f, 520.0f};

engine::ui::Button& PlacedButton(std::string name, engine::Transform& parent, std::string_view label,
                                 engine::Vector2 position, engine::Vector2 size) {
    engine::ui::Button& button = engine::ui::CreateButton(std::move(name), parent, label, size);
    button.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return button;
}

DataManager* Hub() { return DataManager::Instance(); }

// Looked up again on each call, not cached. Null without a hub, so callers check the result before
// they use it.
HeroDataManager* Roster() {
    const DataManager* hub = Hub();
    return hub != nullptr ? hub->HeroDataManager() : nullptr;
}

std::string NotEnoughGold() { return screen_texts::Show(screen_texts::NotEnoughGold); }

// What a failed enhancement from `level` risks; empty (the popup's default) at a sure rate.
std::string HeroEnhanceWarning(const HeroInfo& entry, int level, float rate) {
    if (rate >= 100.0f) return {};
    // Tested before the safe level, so a first attempt has its own text even where the rarity's
    // safe level is above 0.
    if (level == 0) return screen_texts::Show(hero_texts::EnhanceWarningFirst);
    if (level < HeroRarityRules::GetSafeEnhanceLevel(entry.heroRarity)) return screen_texts::Show(hero_texts::EnhanceWarningSafe);
    // Reached only at or above the safe level. If that level were 5, a hero at 4 would get the
    // safe text and a hero at 5 the text of its rarity. Rarities without a case fall through to
    // the common text.
    switch (entry.heroRarity) {
        case HeroRarity::Rare: return screen_texts::Show(hero_texts::EnhanceWarningRare);
        case HeroRarity::Legendary: return screen_texts::Show(hero_texts::EnhanceWarningLegendary);
        case HeroRarity::Mythic: return screen_texts::Show(hero_texts::EnhanceWarningMythic);
        default: break;
    }
    return screen_texts::Show(hero_texts::EnhanceWarningCommon);
}

}  // namespace

// Slot(3) gives the grid's path followed by "/Slot3"; the number is the roster index, counted from
// 0.
std::string HeroManagementPaths::Slot(int index) { return std::string(Grid) + "/Slot" + std::to_string(index); }

std::string HeroManagementPaths::InDetail(std::string_view name) { return std::string(Detail) + "/" + std::string(name); }

HeroManagementUI* HeroManagementUI::Instance() { return engine::Service<HeroManagementUI>::FindInScenes(); }

// Creates the whole screen in its closed state. The two popups are not created here: the pointers
// are stored as given, and the handlers check them at each use.
HeroManagementUI& HeroManagementUI::Build(engine::Transform& parent, SimpleConfirmPopup* simplePopup,
                                          EnhanceConfirmPopup* enhancePopup) {
    engine::GameObject& host = engine::ui::CreateStretched("HeroManagement", parent).gameObject();
    // Inactive until the end, since Awake subscribes to the buttons found in closeButton and
    // expandButton. If it ran before they were set, it would skip them and the buttons would do
    // nothing.
    host.SetActive(false);
    HeroManagementUI& self = host.AddComponent<HeroManagementUI>();
    self.simpleConfirmPopup = simplePopup;
    self.enhanceConfirmPopup = enhancePopup;

    engine::ui::Image& screen = engine::ui::CreateImage("HeroManagementCanvas", host.transform(), kScreenColor);
    screen.rectTransform().StretchToParent();
    engine::Transform& panel = screen.gameObject().transform();
    self.heroManagementCanvas = &screen.gameObject();
    self.heroCountText = &PlaceText("HeroCountText", panel, {-300.0f, 880.0f}, {300.0f, 60.0f}, 36);
    self.expandButton = &PlacedButton("ExpandButton", panel, screen_texts::ExpandButtonLabel, {0.0f, 880.0f}, {100.0f, 90.0f});
    self.closeButton = &PlacedButton("CloseButton", panel, screen_texts::CloseLabel, {470.0f, 880.0f}, {100.0f, 100.0f});

    HeroListPanel& list = HeroListPanel::Build(panel, kGridSize);
    list.gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(kGridPosition);
    self.heroListPanel = &list;
    engine::GameObject& section = engine::ui::CreateStretched("HeroDetailSection", panel).gameObject();
    self.heroDetailSection = &section;
    self.heroDetailPanel = &HeroDetailPanel::Build(section.transform(), &self);
    // Section and canvas start hidden: SelectHero shows the first, OpenUI the second. The host
    // itself is switched on, so the component lives and receives events while the screen is
    // closed.
    section.SetActive(false);
    screen.gameObject().SetActive(false);
    host.SetActive(true);
    return self;
}

// ---- Life cycle ------------------------------------------------------------------------------

void HeroManagementUI::Awake() {
    (void)engine::Service<HeroManagementUI>::Register(*this);
    // The handlers capture a plain `this`, so the subscriptions are kept in buttonClicks and
    // dropped in OnDestroy, before the screen is gone.
    if (engine::ui::Button* close = closeButton.Get()) buttonClicks.push_back(close->onClick().Subscribe([this] { CloseUI(); }));
    if (engine::ui::Button* expand = expandButton.Get()) {
        buttonClicks.push_back(expand->onClick().Subscribe([this] { OnExpandSlotClicked(); }));
    }
}

void HeroManagementUI::Start() {
    // Does nothing if OpenUI came first and has already initialised the screen.
    EnsureInitialized();
    SubscribeEvents();
}

void HeroManagementUI::OnDestroy() {
    UnsubscribeEvents();
    buttonClicks.clear();
    engine::Service<HeroManagementUI>::Release(*this);
}

// Runs its body once, from Start or from the first OpenUI, whichever comes first. A second run
// would hide a detail section that is already showing a hero.
void HeroManagementUI::EnsureInitialized() {
    if (isInitialized) return;
    if (HeroListPanel* list = heroListPanel.Get()) list->Initialize(this);
    if (engine::GameObject* section = heroDetailSection.Get()) section->SetActive(false);
    isInitialized = true;
}

// Adds to `events` without looking for earlier entries, so a second call without UnsubscribeEvents
// between them would handle each event twice. Equipping and unequipping share one handler, as both
// change what the hero wears.
void HeroManagementUI::SubscribeEvents() {
    events.push_back(ItemManager::OnItemEquipped().Subscribe(
        [this](const ItemInstance&, int heroIndex, const std::string&) { RefreshOnItemEquipped(heroIndex); }));
    events.push_back(ItemManager::OnItemUnequippedWithHero().Subscribe(
        [this](const ItemInstance&, int heroIndex) { RefreshOnItemEquipped(heroIndex); }));
    events.push_back(HeroDataManager::OnHeroEnhanced().Subscribe(
        [this](const std::shared_ptr<HeroData>& hero, int) { RefreshOnHeroEnhanced(hero); }));
}

void HeroManagementUI::UnsubscribeEvents() { events.clear(); }

// ---- Opening and the selection ---------------------------------------------------------------

bool HeroManagementUI::IsOpen() const {
    // Open means that the canvas is switched on; the host's own state says nothing, as it stays
    // active behind a closed screen. A missing canvas counts as closed.
    const engine::GameObject* canvas = heroManagementCanvas.Get();
    return canvas != nullptr && canvas->activeSelf();
}

// Shows the canvas and redraws the roster even when there is no hero to select; in that case it
// stops after the count.
void HeroManagementUI::OpenUI() {
    EnsureInitialized();
    if (engine::GameObject* canvas = heroManagementCanvas.Get()) canvas->SetActive(true);
    RefreshHeroList();
    RefreshHeroCount();
    const HeroDataManager* roster = Roster();
    if (roster == nullptr || roster->HeroCount() <= 0) return;
    int index = roster->LastUsedHeroIndex();
    // A last used index outside the roster falls back to the first hero: 7 with 5 heroes becomes
    // 0.
    if (index < 0 || index >= roster->HeroCount()) index = 0;
    SelectHero(index);
}

void HeroManagementUI::CloseUI() {
    // The tooltip is looked up in the scenes and is not a part of this canvas that Build creates,
    // so it is hidden separately. The selection itself is kept.
    HideSkillTooltip();
    if (engine::GameObject* canvas = heroManagementCanvas.Get()) canvas->SetActive(false);
}

void HeroManagementUI::RefreshHeroList() {
    if (HeroListPanel* list = heroListPanel.Get()) list->RefreshHeroList();
    RefreshHeroCount();
}

void HeroManagementUI::RefreshHeroCount() {
    const HeroDataManager* roster = Roster();
    engine::ui::Text* text = heroCountText.Get();
    if (roster == nullptr || text == nullptr) return;
    text->SetText(hero_texts::FormatHeroCount(roster->HeroCount(), HeroRosterService::GetCurrentMaxHeroCount(roster)));
}

void HeroManagementUI::SelectHero(int heroIndex) {
    const HeroDataManager* roster = Roster();
    if (heroIndex < 0 || roster == nullptr || heroIndex >= roster->HeroCount()) return;
    // Selecting the shown hero again does nothing. Code that must redraw the same index calls
    // ShowSelectedHero directly, or ClearSelection first.
    if (heroIndex == selectedHeroIndex && selectedHeroData != nullptr) return;
    selectedHeroIndex = heroIndex;
    // Index and record are set together before ShowSelectedHero, which passes both to the panel.
    selectedHeroData = roster->HeroAt(heroIndex);
    if (HeroListPanel* list = heroListPanel.Get()) list->SetSelectedHero(heroIndex);
    if (engine::GameObject* section = heroDetailSection.Get()) section->SetActive(true);
    ShowSelectedHero();
}

void HeroManagementUI::ShowSelectedHero() {
    if (HeroDetailPanel* panel = heroDetailPanel.Get()) panel->SetHeroData(selectedHeroIndex, selectedHeroData);
}

// Also makes the next SelectHero draw again, even for the index that was selected before.
void HeroManagementUI::ClearSelection() {
    selectedHeroIndex = -1;
    selectedHeroData.reset();
}

// Fetches the record again by its index, then redraws the roster and the panel. It does not go
// through SelectHero, which would return early for an unchanged index.
void HeroManagementUI::RefreshSelectedHero() {
    const HeroDataManager* roster = Roster();
    if (roster == nullptr || selectedHeroIndex < 0) return;
    selectedHeroData = roster->HeroAt(selectedHeroIndex);
    RefreshHeroList();
    ShowSelectedHero();
}

// ---- The current hero ------------------------------------------------------------------------

void HeroManagementUI::OnChangeHeroButtonClicked() {
    HeroDataManager* roster = Roster();
    // Without a selection or a roster there is nothing to change to. The field is optional:
    // without one, only the roster's last used hero changes.
    if (selectedHeroIndex < 0 || selectedHeroData == nullptr || roster == nullptr) return;
    ICombatFieldManager* field = ICombatFieldManager::Instance();
    // The click is dropped, not queued: nothing is stored, and the player has to press again after
    // the running change.
    if (field != nullptr && field->IsChangingHero()) {
        engine::Log::Warning("HeroManagementUI: the field is changing the hero already; hero {} waits", selectedHeroIndex);
        return;
    }
    // The field may have no hero at the moment; that does not block the change, only a dead hero
    // does.
    if (HeroProcessor* hero = field != nullptr ? field->GetPlayerHero() : nullptr; hero != nullptr && hero->IsDead()) {
        engine::Log::Warning("HeroManagementUI: the player's hero is dead (dead {}, HP {}); no change", hero->IsDead(),
                             hero->GetCurrentHP());
        return;
    }
    // Saved first, while the field and the roster still refer to the hero that is being left.
    if (field != nullptr) field->SaveCurrentHeroState();
    roster->SetLastUsedHero(selectedHeroIndex);
    // With a field, the roster redraw is left to the routine, which waits for the change to end.
    // Without one there is nothing to wait for, so it happens at once.
    if (field != nullptr) {
        field->ChangeHero();
        (void)StartRoutine(HeroChangeRefreshRoutine());
    } else {
        RefreshHeroList();
    }
    // The panel is redrawn now and, when a field is present, once more at the end of the routine.
    ShowSelectedHero();
}

// Polls the field once per frame until the change is over, the field is gone or kHeroChangeWait
// seconds have passed. In each of these cases the roster and panel are redrawn, so a change that
// never ends cannot hold back the refresh for good.
engine::Routine HeroManagementUI::HeroChangeRefreshRoutine() {
    float elapsed = 0.0f;
    for (;;) {
        // Fetched anew in each round, because the field may disappear between two frames and an
        // older pointer would then dangle.
        const ICombatFieldManager* field = ICombatFieldManager::Instance();
        if (field == nullptr || !field->IsChangingHero() || elapsed >= kHeroChangeWait) break;
        co_await engine::NextFrame();
        // Adds the time of the frame just waited for, so the limit is in seconds and not in
        // frames.
        elapsed += engine::Time::deltaTime();
    }
    RefreshHeroList();
    // The selection may have been cleared during the wait, for instance by the sale of the last
    // hero.
    if (selectedHeroIndex >= 0) ShowSelectedHero();
}

void HeroManagementUI::OnLockToggleClicked() {
    HeroDataManager* roster = Roster();
    if (selectedHeroIndex < 0 || selectedHeroData == nullptr || roster == nullptr) return;
    // The new state is the opposite of the one in the held record. RefreshSelectedHero then reads
    // the record back and redraws the cell and the panel from it.
    roster->SetHeroLocked(selectedHeroIndex, !selectedHeroData->isLocked);
    RefreshSelectedHero();
}

// ---- Roster expansion ------------------------------------------------------------------------

void HeroManagementUI::OnExpandSlotClicked() {
    const HeroDataManager* roster = Roster();
    if (roster == nullptr || !HeroRosterService::CanExpandSlot(roster)) return;
    const std::int64_t cost = HeroRosterService::GetSlotExpandCost(roster);
    // One slot is added per purchase: at a limit of 10 the question names 11.
    const int newLimit = HeroRosterService::GetCurrentMaxHeroCount(roster) + 1;
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    if (popup == nullptr) {
        engine::Log::Warning("HeroManagementUI: no confirmation popup; the roster is not expanded");
        return;
    }
    // The popup keeps the callback and may outlive this screen. The Ref turns empty when the
    // screen is destroyed, so a late confirmation does nothing; a captured `this` would dangle.
    // The other popup callbacks here do the same.
    const engine::Ref<HeroManagementUI> self = this;
    popup->Show(hero_texts::FormatExpansionQuestion(newLimit), cost, screen_texts::Show(hero_texts::ExpandLabel),
                screen_texts::Show(screen_texts::Cancel), [self] {
                    if (HeroManagementUI* screen = self.Get()) screen->ConfirmExpandSlot();
                });
}

void HeroManagementUI::ConfirmExpandSlot() {
    HeroDataManager* roster = Roster();
    const DataManager* hub = Hub();
    const ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    if (roster == nullptr || resources == nullptr) return;
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    // Price and gold are read again at the confirmation, as both may have changed while the
    // question was open. Too little gold shows a warning and leaves the popup open.
    if (resources->Gold() < HeroRosterService::GetSlotExpandCost(roster)) {
        if (popup != nullptr) popup->ShowWarning(NotEnoughGold());
        return;
    }
    if (!HeroRosterService::ExpandSlot(roster)) return;  // the popup stays
    // From here on the slot is bought: the count and the grid pick up the new limit, and the popup
    // closes last.
    RefreshHeroCount();
    RefreshHeroList();
    if (popup != nullptr) popup->Hide();
}

// ---- Sale ------------------------------------------------------------------------------------

void HeroManagementUI::OnSellButtonClicked() {
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    if (selectedHeroData == nullptr || Roster() == nullptr || popup == nullptr) return;
    const std::int64_t price = HeroRosterService::GetSellPrice(selectedHeroData.get());
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* entry = catalogue != nullptr ? catalogue->GetHeroData(selectedHeroData->heroUniqueId) : nullptr;
    // A hero without a catalogue entry, or with an empty display name, is named by its kind's id,
    // so the question never shows a blank name.
    const std::string name = entry != nullptr && !entry->DisplayName().empty()
                                 ? entry->DisplayName()
                                 : hero_texts::FormatUnknownHeroName(selectedHeroData->heroUniqueId);
    const engine::Ref<HeroManagementUI> self = this;
    popup->Show(hero_texts::FormatSaleQuestion(name, selectedHeroData->enhanceLevel), price,
                screen_texts::Show(hero_texts::SellLabel), screen_texts::Show(screen_texts::Cancel), [self] {
                    if (HeroManagementUI* screen = self.Get()) screen->ConfirmSellHero();
                });
}

// Acts on the hero selected at the time of the confirmation; the question passes on neither index
// nor price. If the sale is refused, nothing is redrawn and the popup stays open.
void HeroManagementUI::ConfirmSellHero() {
    if (selectedHeroIndex < 0) return;
    HeroDataManager* roster = Roster();
    if (roster == nullptr || !roster->CanSellHero(selectedHeroIndex) || !roster->SellHero(selectedHeroIndex)) return;
    RefreshHeroList();
    RefreshHeroCount();
    // Needed before SelectHero: if hero 2 was sold and the index chosen below is 2 again,
    // SelectHero would take it for the hero already shown, and the panel would keep the sold one.
    ClearSelection();
    if (roster->HeroCount() <= 0) {
        // With an empty roster there is no hero to select, so the whole detail section is hidden.
        if (engine::GameObject* section = heroDetailSection.Get()) section->SetActive(false);
    } else {
        int index = roster->LastUsedHeroIndex();
        // The same fallback to the first hero as in OpenUI.
        if (index < 0 || index >= roster->HeroCount()) index = 0;
        SelectHero(index);
    }
    if (SimpleConfirmPopup* popup = simpleConfirmPopup.Get()) popup->Hide();
}

// ---- Enhancement -----------------------------------------------------------------------------

void HeroManagementUI::OnEnhanceButtonClicked() {
    EnhanceConfirmPopup* popup = enhanceConfirmPopup.Get();
    const HeroManager* catalogue = HeroManager::Instance();
    if (selectedHeroData == nullptr || Roster() == nullptr || popup == nullptr || catalogue == nullptr) return;
    const HeroInfo* entry = catalogue->GetHeroData(selectedHeroData->heroUniqueId);
    // The warning depends on the kind's rarity, so a hero without a catalogue entry gets no popup.
    if (entry == nullptr) return;
    const int level = selectedHeroData->enhanceLevel;
    const std::int64_t cost = HeroRosterService::GetEnhanceCost(selectedHeroData.get());
    const float rate = HeroRosterService::GetEnhanceSuccessRate(selectedHeroData.get());
    const engine::Ref<HeroManagementUI> self = this;
    // Shows the step from the current level to the next, for example 4 to 5, with its rate and
    // cost. The warning is chosen for the current level, the one at risk.
    popup->Show(level, level + 1, rate, cost,
                [self] {
                    if (HeroManagementUI* screen = self.Get()) screen->ConfirmEnhanceHero();
                },
                {}, HeroEnhanceWarning(*entry, level, rate));
}

void HeroManagementUI::ConfirmEnhanceHero() {
    HeroDataManager* roster = Roster();
    const DataManager* hub = Hub();
    const ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    if (selectedHeroIndex < 0 || selectedHeroData == nullptr || roster == nullptr || resources == nullptr) return;
    EnhanceConfirmPopup* popup = enhanceConfirmPopup.Get();
    // The cost is worked out again from the held record, not taken from the popup, so it fits the
    // hero's level at this moment.
    if (resources->Gold() < HeroRosterService::GetEnhanceCost(selectedHeroData.get())) {
        if (popup != nullptr) popup->ShowWarning(NotEnoughGold());
        return;
    }
    (void)roster->EnhanceHero(selectedHeroIndex);  // the outcome shows in the refreshed hero
    // Runs whatever the outcome, because a failed attempt can change the hero too. The record is
    // fetched again before drawing.
    RefreshSelectedHero();
    if (popup != nullptr) popup->Hide();
}

// ---- Skills ----------------------------------------------------------------------------------

void HeroManagementUI::OnSkillLearnButtonClicked(std::int32_t heroIndex, std::int32_t skillId, std::int32_t goldCost) {
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    SkillManager* skills = SkillManager::Instance();
    // The skill is looked up only for its name in the question. If it is unknown, no popup opens.
    const std::shared_ptr<const SkillData> skill = skills != nullptr ? skills->GetSkillData(static_cast<SkillId>(skillId)) : nullptr;
    if (popup == nullptr || skill == nullptr) return;
    // Hero, skill and price are copied into the request, so the confirmation applies to what the
    // question named, even if the selection has changed since.
    const SkillLearnRequest request{heroIndex, skillId, goldCost};
    const engine::Ref<HeroManagementUI> self = this;
    popup->Show(hero_texts::FormatLearnQuestion(skill->GetLocalizedName(DisplayLanguage())), goldCost,
                screen_texts::Show(hero_texts::LearnLabel), screen_texts::Show(screen_texts::Cancel), [self, request] {
                    if (HeroManagementUI* screen = self.Get()) screen->ConfirmLearnSkill(request);
                });
}

void HeroManagementUI::ConfirmLearnSkill(const SkillLearnRequest& request) {
    DataManager* hub = Hub();
    HeroDataManager* roster = Roster();
    if (hub == nullptr || hub->ResourceManager() == nullptr || roster == nullptr) return;
    SimpleConfirmPopup* popup = simpleConfirmPopup.Get();
    // TryLearnSkill decides and reports only true or false. After a success the panel is redrawn
    // first, then the popup closes and an open tooltip is updated.
    if (HeroRosterService::TryLearnSkill(roster, request.heroIndex, request.skillId, request.learnCost)) {
        const std::shared_ptr<HeroData> record = roster->HeroAt(request.heroIndex);
        if (record == nullptr) return;
        RedrawLearnedSkill(request.heroIndex, request.skillId, record);
        if (popup != nullptr) popup->Hide();
        // A skill just learned is at level 1.
        RefreshSkillTooltip(request.skillId, 1, record);
        return;
    }
    // The reason for the failure is worked out here only to choose the warning, so without a
    // visible popup there is nothing to do.
    if (popup == nullptr || !popup->IsShown()) return;
    const std::shared_ptr<HeroData> record = roster->HeroAt(request.heroIndex);
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* entry = record != nullptr && catalogue != nullptr ? catalogue->GetHeroData(record->heroUniqueId) : nullptr;
    const LearnableSkill* learnable =
        entry != nullptr && entry->SkillData() != nullptr ? entry->SkillData()->GetLearnableSkill(static_cast<SkillId>(request.skillId)) : nullptr;
    // The first unmet condition gives the text: account level, then hero level, then gold. If a
    // skill needs account level 10, hero level 3 and 1000 gold, an account at 12 with a hero at 2
    // and 500 gold reads about the hero level, not the gold. `learnable` is found only through
    // `record`, so past this test `record` is not null.
    if (learnable == nullptr) {
        popup->ShowWarning(screen_texts::Show(hero_texts::LearnFailed));
    } else if (hub->AccountLevel() < learnable->requiredAccountLevel) {
        popup->ShowWarning(hero_texts::FormatRequiredAccountLevel(learnable->requiredAccountLevel));
    } else if (record->enhanceLevel < learnable->requiredHeroEnhanceLevel) {
        popup->ShowWarning(hero_texts::FormatRequiredEnhanceLevel(learnable->requiredHeroEnhanceLevel));
    } else if (hub->ResourceManager()->Gold() < request.learnCost) {
        popup->ShowWarning(NotEnoughGold());
    } else {
        // Every condition checked here is met, yet learning failed, so the general text is shown.
        popup->ShowWarning(screen_texts::Show(hero_texts::LearnFailed));
    }
}

// Shared by learning and upgrading. Redrawing the skill's cell and the buttons is enough for most
// skills; a passive one also needs the full SetHeroData, as its effect shows in the stats.
void HeroManagementUI::RedrawLearnedSkill(std::int32_t heroIndex, std::int32_t skillId, const std::shared_ptr<HeroData>& record) {
    HeroDetailPanel* panel = heroDetailPanel.Get();
    if (panel == nullptr) return;
    panel->UpdateSkillsAndButtons(skillId);
    SkillManager* skills = SkillManager::Instance();
    const auto skill = skills != nullptr ? skills->GetSkillData(static_cast<SkillId>(skillId)) : nullptr;
    if (skill != nullptr && skill->skillType == SkillType::Passive) panel->SetHeroData(heroIndex, record);  // the stats change
}

// At 500 gold per level, a skill at level 3 costs 500 x 3 = 1500 to upgrade. The factor is the
// current level, not the one to be reached.
std::int64_t HeroManagementUI::UpgradeCost(std::int32_t goldPerLevel, std::int32_t currentLevel) {
    // The product wraps as a 32-bit integer would, then takes its 64-bit place.
    const auto product = static_cast<std::uint32_t>(goldPerLevel) * static_cast<std::uint32_t>(currentLevel);
    // The unsigned product wraps by definition, where a signed one would be undefined on overflow.
    // 50000 x 50000 = 2500000000 does not fit and becomes -1794967296.
    return static_cast<std::int64_t>(static_cast<std::int32_t>(product));
}

void HeroManagementUI::OnSkillUpgradeButtonClicked(std::int32_t heroIndex, std::int32_t skillId, std::int32_t currentLevel,
                                                   std::int32_t maxLevel, std::int32_t goldPerLevel, float successRate) {
    EnhanceConfirmPopup* popup = enhanceConfirmPopup.Get();
    if (popup == nullptr) return;
    // The price is fixed when the popup opens: the popup shows the same value that the
    // confirmation later hands to TryUpgradeSkill.
    const SkillUpgradeRequest request{heroIndex, skillId, currentLevel, maxLevel, UpgradeCost(goldPerLevel, currentLevel),
                                      successRate};
    // Level 1 has its own warning; every other level shares the second one.
    const std::string warning =
        screen_texts::Show(currentLevel == 1 ? hero_texts::UpgradeWarningFirst : hero_texts::UpgradeWarningHigher);
    const engine::Ref<HeroManagementUI> self = this;
    popup->Show(currentLevel, currentLevel + 1, successRate, request.upgradeCost,
                [self, request] {
                    if (HeroManagementUI* screen = self.Get()) screen->ConfirmUpgradeSkill(request);
                },
                {}, warning);
}

void HeroManagementUI::ConfirmUpgradeSkill(const SkillUpgradeRequest& request) {
    DataManager* hub = Hub();
    HeroDataManager* roster = Roster();
    if (hub == nullptr || hub->ResourceManager() == nullptr || roster == nullptr) return;
    EnhanceConfirmPopup* popup = enhanceConfirmPopup.Get();
    // Gets the level and the cost from the time the question was asked, not fresh values. On false
    // nothing is redrawn and the popup stays open.
    if (!HeroRosterService::TryUpgradeSkill(roster, request.heroIndex, request.skillId, request.currentLevel,
                                            request.maxLevel, request.upgradeCost)) {
        if (popup != nullptr && popup->IsShown()) popup->ShowWarning(NotEnoughGold());
        return;
    }
    const std::shared_ptr<HeroData> record = roster->HeroAt(request.heroIndex);
    if (record == nullptr) return;
    RedrawLearnedSkill(request.heroIndex, request.skillId, record);
    if (popup != nullptr) popup->Hide();
    // The level is read back from the record and not assumed to be currentLevel + 1. A skill
    // without an entry counts as level 0.
    const auto level = record->skills.find(request.skillId);
    RefreshSkillTooltip(request.skillId, level != record->skills.end() ? level->second : 0, record);
}

void HeroManagementUI::RefreshSkillTooltip(std::int32_t skillId, std::int32_t level,
                                           const std::shared_ptr<HeroData>& heroData) {
    SkillTooltip* tooltip = engine::Service<SkillTooltip>::FindInScenes(true);
    SkillManager* skills = SkillManager::Instance();
    // Only updates a tooltip that is already visible; learning or upgrading never opens one.
    if (tooltip == nullptr || !tooltip->IsShown() || skills == nullptr) return;
    if (skills->GetSkillData(static_cast<SkillId>(skillId)) == nullptr) return;
    // The kind's entry, so the tooltip states the maximum and the next upgrade's price.
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* kind = heroData != nullptr && catalogue != nullptr ? catalogue->GetHeroData(heroData->heroUniqueId) : nullptr;
    const LearnableSkill* entry =
        kind != nullptr && kind->SkillData() != nullptr ? kind->SkillData()->GetLearnableSkill(static_cast<SkillId>(skillId)) : nullptr;
    // `level` is used only in the fallback, when the kind's catalogue has no entry for the skill.
    // With an entry, the tooltip gets the entry and the hero's record instead.
    if (entry != nullptr) {
        tooltip->ShowSkillInfoInPlace(entry, heroData.get());
    } else {
        tooltip->ShowSkillInfoInPlace(static_cast<SkillId>(skillId), level, true, heroData.get());
    }
}

void HeroManagementUI::HideSkillTooltip() {
    if (SkillTooltip* tooltip = engine::Service<SkillTooltip>::FindInScenes(true)) tooltip->Hide();
}

// ---- Events ----------------------------------------------------------------------------------

void HeroManagementUI::RefreshOnItemEquipped(int heroIndex) {
    // The panel is redrawn only if this hero is shown on an open screen. The roster is rebuilt for
    // any hero, even while the screen is closed.
    if (heroIndex == selectedHeroIndex && IsOpen()) ShowSelectedHero();
    RefreshHeroList();
}

void HeroManagementUI::RefreshOnHeroEnhanced(const std::shared_ptr<HeroData>& hero) {
    // The very record shown: another hero of the same kind is another roster entry.
    if (selectedHeroData == nullptr || hero == nullptr || hero != selectedHeroData || !IsOpen()) return;
    selectedHeroData = hero;
    // A closed screen never gets here; OpenUI rebuilds the roster when it is next shown.
    RefreshHeroList();
    ShowSelectedHero();
}

}  // namespace game
