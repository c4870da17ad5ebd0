// The HUD's gold and cash.
#include "ui/resource_ui.h"

#include "persistence/data_manager.h"
#include "persistence/resource_manager.h"

namespace game {

// Keeps the gold and cash texts in step with the balances. Start subscribes to both change events
// and draws once; after that each event redraws its own counter, and enabling the component again
// redraws both through RefreshResources.
void ResourceUI::Start() {
    goldChanged = ResourceManager::OnGoldChanged().Subscribe([this](std::int64_t gold) { ShowGold(gold); });
    cashChanged = ResourceManager::OnCashChanged().Subscribe([this](std::int32_t cash) { ShowCash(cash); });
    started = true;
    RefreshResources();
}

// The first enable can come before Start, which does its own refresh, so it is skipped here.
void ResourceUI::OnEnable() {
    if (started) RefreshResources();
}

// Both handlers capture this, so they must not outlive the component.
void ResourceUI::OnDestroy() {
    goldChanged.Unsubscribe();
    cashChanged.Unsubscribe();
}

void ResourceUI::SetActive(bool active) {
    if (engine::GameObject* panel = countersPanel.Get()) panel->SetActive(active);
}

void ResourceUI::HighlightResource(bool highlightGold, bool highlightCash, const engine::Color& highlightColor) {
    if (engine::ui::Text* text = goldText.Get()) text->SetColor(highlightGold ? highlightColor : engine::Color::white());
    if (engine::ui::Text* text = cashText.Get()) text->SetColor(highlightCash ? highlightColor : engine::Color::white());
}

void ResourceUI::RefreshResources() {
    const DataManager* hub = DataManager::Instance();
    const ResourceManager* resources = hub != nullptr ? hub->ResourceManager() : nullptr;
    // Without a hub or a resource manager the texts keep what they last showed.
    if (resources == nullptr) return;
    ShowGold(resources->Gold());
    ShowCash(resources->Cash());
}

void ResourceUI::ShowGold(std::int64_t amount) {
    if (engine::ui::Text* text = goldText.Get()) text->SetText(ResourceManager::FormatGold(amount));
}

void ResourceUI::ShowCash(std::int32_t amount) {
    if (engine::ui::Text* text = cashText.Get()) text->SetText(ResourceManager::FormatCash(amount));
}

}  // namespace game
