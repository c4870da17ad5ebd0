// One cell of the hero roster grid.
#include "ui/hero_slot.h"

#include <string>
#include <utility>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "rules/hero_info.h"
#include "rules/hero_manager.h"
#include "ui/hero_management_ui.h"
#include "ui/hero_screen_texts.h"
#include "ui/hero_stats_text_builder.h"
#include "ui/popup_builder.h"
#include "ui/screen_texts.h"

namespace game {

namespace {


// Builds and paints one cell of the roster grid and passes its clicks to the management screen.
// Build creates the widgets, Initialize ties the cell to its screen and roster index, and then
// SetHeroData or SetEmpty fills it, as often as the grid needs. The stored hero record decides
// whether a click counts and whether a selection repaints the background. Widgets are looked up
// through references that may be null, and a missing one is skipped.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// Common rarity, and any value without a case, gets the common colour.
engine::Color FrameColorOf(HeroRarity rarity) {
    switch (rarity) {
        case HeroRarity::Rare: return HeroSlot::kRareFrameColor;
        case HeroRarity::Legendary: return HeroSlot::kLegendaryFrameColor;
        case HeroRarity::Mythic: return HeroSlot::kMythicFrameColor;
        default: break;
    }
    return HeroSlot::kCommonFrameColor;
}

}  // namespace

// The cell stays inactive while its component and widgets are added, so it is not shown half
// built. The white background is only a start colour: Initialize replaces it with normalBgColor
// through ResetDisplay.
HeroSlot& HeroSlot::Build(engine::Transform& parent, int index) {
    constexpr engine::Vector2 kSize{160.0f, 200.0f};
    engine::ui::Image& background =
        engine::ui::CreateImage("Slot" + std::to_string(index), parent, engine::Color::white(), kSize);
    engine::GameObject& cell = background.gameObject();
    cell.SetActive(false);
    HeroSlot& self = cell.AddComponent<HeroSlot>();
    engine::Transform& t = cell.transform();
    self.rarityFrameImage = &PlaceDecoration("RarityFrame", t, kCommonFrameColor, {156.0f, 196.0f});
    self.classIconImage = &PlaceDecoration("ClassIcon", t, engine::Color::white(), {64.0f, 64.0f}, {0.0f, 50.0f});
    self.classNameText = &PlaceText("ClassNameText", t, {0.0f, 4.0f}, {150.0f, 32.0f}, 22);
    self.heroNameText = &PlaceText("HeroNameText", t, {0.0f, -28.0f}, {150.0f, 32.0f}, 22);
    self.dividerLine = &PlaceDecoration("Divider", t, engine::Color(1.0f, 1.0f, 1.0f, 0.2f), {140.0f, 2.0f}, {0.0f, -48.0f}).gameObject();
    self.combatPowerText = &PlaceText("CombatPowerText", t, {0.0f, -70.0f}, {150.0f, 32.0f}, 20);
    self.lockedIcon = &PlaceDecoration("LockedIcon", t, engine::Color(0.9f, 0.8f, 0.2f, 1.0f), {28.0f, 28.0f}, {-60.0f, 80.0f}).gameObject();
    self.currentHeroIndicator =
        &PlaceDecoration("CurrentHeroIndicator", t, engine::Color(0.2f, 0.9f, 0.3f, 1.0f), {28.0f, 28.0f}, {60.0f, 80.0f}).gameObject();
    self.selectedIndicator = &PlaceDecoration("SelectedIndicator", t, engine::Color(1.0f, 0.9f, 0.5f, 0.3f), kSize).gameObject();
    cell.SetActive(true);
    return self;
}

void HeroSlot::Awake() {
    if (backgroundImage.Get() == nullptr) backgroundImage = gameObject().GetComponent<engine::ui::Image>();
}

// The index must be the hero's position in the roster, because both the combat power and the click
// use it. The background lookup is repeated from Awake so that ResetDisplay has an image to colour
// even if Awake has not run yet.
void HeroSlot::Initialize(HeroManagementUI* ui, int index) {
    ownerUI = ui;
    heroIndex = index;
    if (backgroundImage.Get() == nullptr) backgroundImage = gameObject().GetComponent<engine::ui::Image>();
    ResetDisplay();
}

// Clears only what is drawn; the hero record and the selected flag are left alone. The frame is
// switched off here, so whoever fills the cell afterwards has to enable it again.
void HeroSlot::ResetDisplay() {
    if (engine::ui::Image* icon = classIconImage.Get()) {
        icon->SetSprite({});
        icon->SetEnabled(false);
    }
    for (engine::ui::Text* text : {classNameText.Get(), heroNameText.Get(), combatPowerText.Get()}) {
        if (text != nullptr) text->SetText({});
    }
    SetShown(lockedIcon.Get(), false);
    SetShown(currentHeroIndicator.Get(), false);
    SetShown(selectedIndicator.Get(), false);
    if (engine::ui::Image* background = backgroundImage.Get()) background->SetColor(normalBgColor);
    if (engine::ui::Image* frame = rarityFrameImage.Get()) frame->SetEnabled(false);
}

// Reads heroData without a check, so callers must make sure there is a record first, as
// SetHeroData and SetSelected do.
void HeroSlot::PaintBackground() {
    engine::ui::Image* background = backgroundImage.Get();
    if (background == nullptr) return;
    if (heroData->isSealed) {
        background->SetColor(sealedBgColor);  // the seal wins over the selection
    } else {
        background->SetColor(isSelected ? selectedBgColor : normalBgColor);
    }
}

// The record is stored before the catalogue lookup. A null record, a missing catalogue or an
// unknown hero kind all leave the cell blank, but in the last two cases the record stays and a
// click still selects the hero.
void HeroSlot::SetHeroData(std::shared_ptr<game::HeroData> data, bool isCurrentHero) {
    heroData = std::move(data);
    const HeroManager* catalogue = HeroManager::Instance();
    const HeroInfo* entry = heroData != nullptr && catalogue != nullptr ? catalogue->GetHeroData(heroData->heroUniqueId) : nullptr;
    if (entry == nullptr) {
        ResetDisplay();
        return;
    }
    if (engine::ui::Image* icon = classIconImage.Get()) {
        const std::string& sprite = catalogue->GetClassIcon(entry->heroClass);
        icon->SetSprite(sprite);
        icon->SetEnabled(!sprite.empty());
    }
    const platform::TextLanguage language = DisplayLanguage();
    if (engine::ui::Text* text = classNameText.Get()) text->SetText(GetClassDisplayName(entry->heroClass, language));
    if (engine::ui::Text* text = heroNameText.Get()) {
        const std::string& name = entry->DisplayName();
        // The seal hides the level: a sealed +3 Knight reads "[Sealed] Knight", an unsealed one
        // "+3 Knight", and one at level 0 just "Knight".
        if (heroData->isSealed) {
            text->SetText(hero_texts::FormatSealedName(hero_texts::SealedLabel.Get(language), name));
        } else if (heroData->enhanceLevel > 0) {
            text->SetText(hero_texts::FormatEnhancedName(heroData->enhanceLevel, name));
        } else {
            text->SetText(name);
        }
    }
    SetShown(lockedIcon.Get(), heroData->isLocked);
    SetShown(currentHeroIndicator.Get(), isCurrentHero);
    if (engine::ui::Text* text = combatPowerText.Get()) {
        const DataManager* hub = DataManager::Instance();
        const HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
        // The power is calculated from the roster index, not from the record passed in, so the two
        // must describe the same hero. Without a roster the cell shows a power of 0.
        const std::int64_t power = roster != nullptr ? roster->CalculateHeroCombatPower(heroIndex) : 0;
        text->SetText(hero_texts::FormatCombatPower(power));
    }
    PaintBackground();
    if (engine::ui::Image* frame = rarityFrameImage.Get()) {
        frame->SetEnabled(true);
        frame->SetColor(FrameColorOf(entry->heroRarity));
    }
    gameObject().SetActive(true);
}

// The indicator follows the flag even for a sealed hero, whose background keeps the sealed colour.
// A cell without a record keeps its background, so an empty slot stays dimmed.
void HeroSlot::SetSelected(bool selected) {
    isSelected = selected;
    SetShown(selectedIndicator.Get(), selected);
    if (heroData != nullptr) PaintBackground();
}

// The record is dropped first, which makes the cell ignore clicks. ResetDisplay has to come before
// the label, colour and frame below, since it would wipe them.
void HeroSlot::SetEmpty() {
    heroData.reset();
    ResetDisplay();
    if (engine::ui::Text* text = classNameText.Get()) text->SetText(screen_texts::Show(hero_texts::EmptySlot));
    if (engine::ui::Image* background = backgroundImage.Get()) {
        // The alpha is changed on a copy, so normalBgColor keeps its own value for the next hero
        // shown here.
        engine::Color dimmed = normalBgColor;
        dimmed.a = 0.5f;
        background->SetColor(dimmed);
    }
    if (engine::ui::Image* frame = rarityFrameImage.Get()) {
        frame->SetEnabled(true);
        frame->SetColor(kEmptyFrameColor);
    }
    gameObject().SetActive(true);
}

// The cell does not mark itself as selected; it hands its index to the screen, and its look
// changes only when SetSelected is called.
void HeroSlot::OnPointerClick(engine::ui::PointerEventData& /*eventData*/) {
    if (heroData == nullptr) return;
    if (HeroManagementUI* owner = ownerUI.Get()) owner->SelectHero(heroIndex);
}

}  // namespace game
