// The field screen's sub-menu.
#include "ui/sub_menu_ui.h"

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "ui/idle_mode_ui.h"
#include "ui/screen_texts.h"
#include "ui/settings_ui.h"

namespace game {

namespace {

// Three of these with two gaps of 10 take 320 of the container's 340 in height, and 220 of its 240
// in width. A fourth button would need a taller container.
constexpr engine::Vector2 kMenuButtonSize{220.0f, 100.0f};

}  // namespace

// Leaves `settingsUI` and `idleModeUI` for the caller to set. Without the first, the settings
// button just logs a warning and collapses the menu; without the second, the idle button looks for
// IdleModeUI::Instance().
SubMenuUI& SubMenuUI::Build(engine::Transform& layer, engine::ui::Button& open) {
    engine::GameObject& host = engine::ui::CreateStretched("SubMenu", layer).gameObject();
    // The host stays inactive until the last step of the build. Start subscribes only to the
    // buttons it finds set, so the references have to be in place before it runs.
    host.SetActive(false);
    SubMenuUI& self = host.AddComponent<SubMenuUI>();
    self.openButton = &open;
    // Above the menu bar at the foot of the screen, one button over the other.
    engine::ui::Image& container =
        engine::ui::CreateImage("MenuContainer", host.transform(), engine::Color(0.0f, 0.0f, 0.0f, 0.75f), {240.0f, 340.0f});
    container.rectTransform().SetAnchoredPosition({-400.0f, -640.0f});
    auto& layout = container.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.SetSpacing(10.0f);
    engine::Transform& buttons = container.gameObject().transform();
    self.menuContainer = &container.gameObject();
    self.settingsButton = &engine::ui::CreateButton("SettingsButton", buttons, screen_texts::SettingsButtonLabel, kMenuButtonSize);
    self.idleModeButton = &engine::ui::CreateButton("IdleModeButton", buttons, screen_texts::IdleModeButtonLabel, kMenuButtonSize);
    self.closeButton = &engine::ui::CreateButton("CloseButton", buttons, screen_texts::CloseLabel, kMenuButtonSize);
    container.gameObject().SetActive(false);
    host.SetActive(true);
    return self;
}

void SubMenuUI::Start() {
    if (auto* button = openButton.Get()) openClicked = button->onClick().Subscribe([this] { OpenSubMenu(); });
    if (auto* button = closeButton.Get()) closeClicked = button->onClick().Subscribe([this] { CloseMenu(); });
    if (auto* button = settingsButton.Get()) settingsClicked = button->onClick().Subscribe([this] { OpenSettingsFromMenu(); });
    if (auto* button = idleModeButton.Get()) idleModeClicked = button->onClick().Subscribe([this] { EnterIdleModeFromMenu(); });
    // Collapses the menu even if the container was left active, so that it matches the open button
    // being shown.
    if (engine::GameObject* container = menuContainer.Get()) container->SetActive(false);
}

// The handlers capture `this`, so they must be detached before the component goes away.
void SubMenuUI::OnDestroy() {
    openClicked.Unsubscribe();
    closeClicked.Unsubscribe();
    settingsClicked.Unsubscribe();
    idleModeClicked.Unsubscribe();
}

// The open button and the container take turns: expanding hides the button, and CloseMenu brings
// it back.
void SubMenuUI::OpenSubMenu() {
    if (auto* button = openButton.Get()) button->gameObject().SetActive(false);
    if (engine::GameObject* container = menuContainer.Get()) container->SetActive(true);
}

void SubMenuUI::CloseMenu() {
    if (engine::GameObject* container = menuContainer.Get()) container->SetActive(false);
    if (auto* button = openButton.Get()) button->gameObject().SetActive(true);
}

void SubMenuUI::OpenSettingsFromMenu() {
    if (SettingsUI* settings = settingsUI.Get()) {
        settings->Open();
    } else {
        engine::Log::Warning("SubMenuUI: no settings screen set");
    }
    // Reached on the warning path too, so a click collapses the menu even when there is no screen
    // to open.
    CloseMenu();
}

void SubMenuUI::EnterIdleModeFromMenu() {
    IdleModeUI* idle = idleModeUI.Get();
    // The reference set on the component wins; the shared instance is asked only when that is
    // empty, and it may be null as well.
    if (idle == nullptr) idle = IdleModeUI::Instance();
    if (idle != nullptr) {
        idle->EnterIdleMode();
    } else {
        engine::Log::Warning("SubMenuUI: no idle mode in the scene");
    }
    CloseMenu();
}

void SubMenuUI::ForceClose() {
    // CloseMenu also shows the open button, so calling it on a collapsed menu could reveal a
    // button that was hidden for another reason.
    if (IsOpen()) CloseMenu();
}

bool SubMenuUI::IsOpen() const {
    const engine::GameObject* container = menuContainer.Get();
    // The container's active flag is the only record of the state, and a missing container counts
    // as closed.
    return container != nullptr && container->activeSelf();
}

}  // namespace game
