// The item tooltip.
#include "ui/item_tooltip.h"

#include <string>
#include <utility>

#include "engine/awaitables.h"
#include "engine/service.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_factory.h"
#include "persistence/data_manager.h"
#include "persistence/hero_data_manager.h"
#include "persistence/item_manager.h"
#include "rules/localized_text.h"
#include "ui/inventory_ui.h"
#include "ui/item_tooltip_sections.h"

namespace game {

namespace {

// The panel is 720 wide with a padding of 20 on each side, so the sections are created 680 wide
// (kPanelWidth less 40). A change of the padding in Build has to go with that 40.
constexpr float kPanelWidth = 720.0f;
constexpr engine::Color kPanelColor{0.08f, 0.07f, 0.06f, 0.95f};

// The last used hero, whose worn pieces count for the sets: 0 without the hub or its roster.
int LastUsedHero() {
    const DataManager* hub = DataManager::Instance();
    const HeroDataManager* roster = hub != nullptr ? hub->HeroDataManager() : nullptr;
    return roster != nullptr ? roster->LastUsedHeroIndex() : 0;
}

// Rich text must be on, as the texts from item_tooltip_sections carry colour and bold markup. The
// text takes no raycasts, so a tap on it reaches the panel behind, whose button hides the tooltip.
engine::ui::Text& SectionText(std::string name, engine::Transform& parent, int fontSize) {
    engine::ui::Text& text = engine::ui::CreateText(std::move(name), parent, "", fontSize, {kPanelWidth - 40.0f, 40.0f});
    text.SetSupportRichText(true);
    text.SetRaycastTarget(false);
    return text;
}

// A container with its own vertical layout group, so hiding it takes its texts out of the panel
// together. The height of 40 is only a start value, as the groups control the heights of their
// children.
engine::GameObject& Section(std::string name, engine::Transform& panel) {
    engine::ui::RectTransform& section = engine::ui::CreateElement(std::move(name), panel, {kPanelWidth - 40.0f, 40.0f});
    auto& layout = section.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetSpacing(6.0f);
    return section.gameObject();
}

// Shows the container exactly when the text is not empty, and writes the text only then.
void ShowSection(engine::GameObject* container, engine::ui::Text* text, std::string content) {
    const bool shown = !content.empty();
    if (shown && text != nullptr) text->SetText(std::move(content));
    if (container != nullptr) container->SetActive(shown);
}

}  // namespace

ItemTooltip* ItemTooltip::Instance() { return engine::Service<ItemTooltip>::FindInScenes(); }

ItemTooltip& ItemTooltip::Build(engine::Transform& parent, std::string name) {
    engine::GameObject& host = engine::ui::CreateStretched(std::move(name), parent).gameObject();
    // The host stays inactive until every reference is set and is switched on at the end. Awake
    // needs tooltipPanel to install the button and tooltipRoot to hide the panel, and would skip
    // both if it ran with them unset.
    host.SetActive(false);
    ItemTooltip& self = host.AddComponent<ItemTooltip>();
    engine::GameObject& root = engine::ui::CreateStretched("TooltipRoot", host.transform()).gameObject();
    self.tooltipRoot = &root;

    engine::ui::Image& panelImage = engine::ui::CreateImage("Panel", root.transform(), kPanelColor, {kPanelWidth, 200.0f});
    engine::ui::RectTransform& panel = panelImage.rectTransform();
    panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With a centred anchor and the pivot on the top edge, the anchored y is the height of the
    // panel's top above the canvas centre, and longer content grows downwards. PlaceTooltipPanel
    // relies on this; the 450 set here holds only until the first placement.
    panel.SetPivot({0.5f, 1.0f});
    panel.SetAnchoredPosition({0.0f, 450.0f});
    auto& layout = panel.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.SetPadding({20.0f, 20.0f, 20.0f, 20.0f});
    layout.SetSpacing(10.0f);
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(true);
    // The fitter takes the panel's height from its layout group, so the 200 given to the image is
    // replaced once the layout has run.
    panel.gameObject().AddComponent<engine::ui::ContentSizeFitter>().SetVerticalFit(
        engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    self.tooltipPanel = &panel;
    engine::Transform& content = panel.gameObject().transform();
    self.itemNameText = &SectionText("ItemNameText", content, 40);
    self.itemTypeText = &SectionText("ItemTypeText", content, 28);
    engine::GameObject& description = Section("Description", content);
    self.descriptionContainer = &description;
    self.descriptionText = &SectionText("Text", description.transform(), 28);
    engine::GameObject& stats = Section("Stats", content);
    self.statsContainer = &stats;
    self.statsText = &SectionText("Text", stats.transform(), 30);
    engine::GameObject& effects = Section("Effects", content);
    self.effectsContainer = &effects;
    self.effectsText = &SectionText("Text", effects.transform(), 30);
    engine::GameObject& set = Section("SetBonus", content);
    self.setBonusContainer = &set;
    self.setNameText = &SectionText("SetNameText", set.transform(), 32);
    self.setBonusText = &SectionText("Text", set.transform(), 28);
    host.SetActive(true);
    return self;
}

void ItemTooltip::Awake() {
    (void)engine::Service<ItemTooltip>::Register(*this);
    parentCanvas = gameObject().GetComponentInParent<engine::ui::Canvas>(true);
    if (engine::ui::RectTransform* panel = tooltipPanel.Get()) {
        engine::GameObject& panelObject = panel->gameObject();
        engine::ui::Button* button = panelObject.GetComponent<engine::ui::Button>();
        // A panel that already has a button keeps it; its listeners are cleared below, which
        // leaves the one that hides the tooltip.
        if (button == nullptr) button = &panelObject.AddComponent<engine::ui::Button>();
        button->SetTransition(engine::ui::Selectable::Transition::None);
        button->onClick().Clear();
        panelClicked = button->onClick().Subscribe([this] { Hide(); });
        panelButton = button;
    }
    // Hidden from the start, telling nobody: no item was shown yet.
    HideImmediate();
}

void ItemTooltip::OnDestroy() {
    // The click handler captures this, so it has to go before the component does.
    panelClicked.Unsubscribe();
    engine::Service<ItemTooltip>::Release(*this);
}

// The root's own active flag is the only record of being shown; there is no second flag to keep in
// step with it.
bool ItemTooltip::IsShown() const {
    const engine::GameObject* root = tooltipRoot.Get();
    return root != nullptr && root->activeSelf();
}

void ItemTooltip::Show(const ItemInstance* item) {
    if (item == nullptr) return;
    currentItem = *item;
    const ItemManager* items = ItemManager::Instance();
    // A missing item manager is treated like a missing catalogue entry.
    const ItemData* entry = items != nullptr ? items->GetItemData(item->itemUniqueId) : nullptr;
    if (entry == nullptr) {
        currentItemData.reset();
        return;
    }
    currentItemData = *entry;
    RefreshContent();
    // The content is filled before the root appears, so the texts of the item shown before don't
    // flash up. The layout routine was started on this component, whose host is active even while
    // the root is hidden.
    if (engine::GameObject* root = tooltipRoot.Get()) root->SetActive(true);
}

void ItemTooltip::Hide() {
    if (!IsShown()) return;
    // Hidden first and told afterwards: if the inventory screen answers by calling Hide again, the
    // check above returns and the two don't call each other in a circle.
    HideImmediate();
    if (InventoryUI* inventory = InventoryUI::Instance()) inventory->OnTooltipClosed();
}

void ItemTooltip::HideImmediate() {
    if (engine::GameObject* root = tooltipRoot.Get()) root->SetActive(false);
    Forget();
}

// A layout routine still waiting for its frame may run on after this, as it reads only the panel
// and the canvas and neither of these two.
void ItemTooltip::Forget() {
    currentItem.reset();
    currentItemData.reset();
}

void ItemTooltip::Refresh() {
    if (!currentItem || !IsShown()) return;
    const ItemManager* items = ItemManager::Instance();
    if (items == nullptr) return;
    // The item manager hands out copies: take the item's current state (its new level) when it is
    // in the inventory; a record made only for display stays as it was.
    for (const ItemInstance& live : items->Inventory()) {
        // Matched by instance id, not by catalogue id, since two copies of one item can have
        // different levels. After an enhancement from 3 to 4 the copy held here still says 3 until
        // it is replaced.
        if (live.instanceId == currentItem->instanceId) {
            currentItem = live;
            break;
        }
    }
    const ItemData* entry = items->GetItemData(currentItem->itemUniqueId);
    if (entry == nullptr) return;
    currentItemData = *entry;
    RefreshContent();
}

// Both optionals must be set, because the update methods dereference them unchecked; Show and
// Refresh see to it. Each fill starts its own layout routine without stopping an earlier one, and
// the last to finish places the panel by its newest height.
void ItemTooltip::RefreshContent() {
    UpdateNameText();
    UpdateTypeLine();
    UpdateDescription();
    UpdateStatsSection();
    UpdateEffectsSection();
    UpdateSetBonusSection();
    (void)StartRoutine(TooltipLayoutRoutine());
}

void ItemTooltip::UpdateNameText() {
    if (engine::ui::Text* text = itemNameText.Get()) {
        // The language is asked for at each fill, so an open tooltip changes language only with
        // its next Show or Refresh.
        text->SetText(item_tooltip::BuildNameText(*currentItemData, currentItem->enhanceLevel, DisplayLanguage()));
    }
}

void ItemTooltip::UpdateTypeLine() {
    if (engine::ui::Text* text = itemTypeText.Get()) {
        text->SetText(item_tooltip::BuildTypeLine(*currentItemData, DisplayLanguage()));
    }
}

void ItemTooltip::UpdateDescription() {
    if (descriptionText.Get() == nullptr) return;
    ShowSection(descriptionContainer.Get(), descriptionText.Get(),
                item_tooltip::BuildDescription(*currentItemData, DisplayLanguage()));
}

void ItemTooltip::UpdateStatsSection() {
    if (statsText.Get() == nullptr) return;
    ShowSection(statsContainer.Get(), statsText.Get(),
                item_tooltip::BuildStatsText(*currentItemData, currentItem->enhanceLevel, DisplayLanguage()));
}

void ItemTooltip::UpdateEffectsSection() {
    if (effectsText.Get() == nullptr) return;
    ShowSection(effectsContainer.Get(), effectsText.Get(),
                item_tooltip::BuildEffectsText(*currentItemData, currentItem->enhanceLevel, DisplayLanguage()));
}

void ItemTooltip::UpdateSetBonusSection() {
    if (setBonusText.Get() == nullptr) return;
    const ItemManager* items = ItemManager::Instance();
    // Without an item manager the set is None and the method returns below, which is why items is
    // used unchecked after that.
    const ItemSetType set = items != nullptr ? items->GetItemDataSetType(&*currentItemData) : ItemSetType::None;
    if (set == ItemSetType::None) {
        ShowSection(setBonusContainer.Get(), setBonusText.Get(), {});
        return;
    }
    const platform::TextLanguage language = DisplayLanguage();
    const ItemSetData* record = items->GetItemSetData(set);
    std::string name = item_tooltip::SetNameMarkup(item_tooltip::LocalizedSetName(set, record, language));
    std::string text = item_tooltip::BuildSetBonusLines(record, CountEquippedSetPieces(set), language);
    if (engine::ui::Text* nameText = setNameText.Get()) {
        nameText->SetText(std::move(name));
    } else {
        // Without a text of its own, the name becomes the first line of the bonus text, which is
        // then never empty.
        text = text.empty() ? std::move(name) : name + "\n" + text;
    }
    // A set without record still shows its name.
    if (text.empty() && setNameText.Get() != nullptr) {
        // ShowSection would hide the container for an empty text and the name with it, so it is
        // shown by hand and the bonus lines of the item before are cleared.
        if (engine::GameObject* container = setBonusContainer.Get()) container->SetActive(true);
        if (engine::ui::Text* bonus = setBonusText.Get()) bonus->SetText({});
        return;
    }
    ShowSection(setBonusContainer.Get(), setBonusText.Get(), std::move(text));
}

// Counts worn instances, not different items: two worn copies of one entry count as two. An
// instance without a catalogue entry is skipped.
int ItemTooltip::CountEquippedSetPieces(ItemSetType set) {
    const ItemManager* items = ItemManager::Instance();
    if (items == nullptr) return 0;
    int count = 0;
    for (const ItemInstance& worn : items->GetHeroEquippedItems(LastUsedHero())) {
        const ItemData* entry = items->GetItemData(worn.itemUniqueId);
        if (entry != nullptr && items->GetItemDataSetType(entry) == set) ++count;
    }
    return count;
}

engine::Routine ItemTooltip::TooltipLayoutRoutine() {
    // The new texts get a frame before the layout is forced. The panel is looked up only after the
    // wait, as it may be destroyed meanwhile.
    co_await engine::NextFrame();
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::ui::RectTransform* panel = tooltipPanel.Get();
    if (panel == nullptr) co_return;
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    if (auto* fitter = panel->gameObject().GetComponent<engine::ui::ContentSizeFitter>()) {
        // Switching the fitter off and on makes it fit the height again to the rebuilt content.
        fitter->SetEnabled(false);
        fitter->SetEnabled(true);
    }
    // The placement depends on the final height, so it waits one more frame.
    co_await engine::NextFrame();
    PlaceTooltipPanel();
}

void ItemTooltip::PlaceTooltipPanel() {
    engine::ui::RectTransform* panel = tooltipPanel.Get();
    engine::ui::Canvas* canvas = parentCanvas.Get();
    if (panel == nullptr || canvas == nullptr) return;
    // The qualified name picks the free function that does the arithmetic; the bare name would
    // find this method. Only y changes, x is kept.
    const float y = item_tooltip::PlaceTooltipPanel(panel->rect().height, canvas->rectTransform().rect().height);
    panel->SetAnchoredPosition({panel->anchoredPosition().x, y});
}

}  // namespace game
