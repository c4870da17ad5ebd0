// The field screen's small collapsible menu: its open button on the menu bar, and a container
// with the buttons to the settings screen and to the idle mode and one that collapses it again.
// It starts collapsed.
#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"

namespace game {

class IdleModeUI;
class SettingsUI;

struct SubMenuPaths {
    static constexpr std::string_view OpenButton = "FieldCanvas/MenuBar/SubMenuButton";
    static constexpr std::string_view Host = "FieldCanvas/Screens/SubMenu";
    static constexpr std::string_view MenuContainer = "FieldCanvas/Screens/SubMenu/MenuContainer";
    static constexpr std::string_view CloseButton = "FieldCanvas/Screens/SubMenu/MenuContainer/CloseButton";
    static constexpr std::string_view SettingsButton = "FieldCanvas/Screens/SubMenu/MenuContainer/SettingsButton";
    static constexpr std::string_view IdleModeButton = "FieldCanvas/Screens/SubMenu/MenuContainer/IdleModeButton";
};

class SubMenuUI final : public engine::Component {
public:
    // Set by the builder; each may be missing.
    engine::Ref<engine::ui::Button> openButton;
    engine::Ref<engine::GameObject> menuContainer;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> settingsButton;
    engine::Ref<engine::ui::Button> idleModeButton;
    engine::Ref<SettingsUI> settingsUI;
    engine::Ref<IdleModeUI> idleModeUI;  // else the world's idle mode

    // Builds the host "SubMenu" under `layer` with its hidden "MenuContainer"; `openButton` is
    // the button on the menu bar that expands it.
    static SubMenuUI& Build(engine::Transform& layer, engine::ui::Button& openButton);

    void OpenSubMenu();
    void CloseMenu();
    void OpenSettingsFromMenu();
    void EnterIdleModeFromMenu();
    // Collapses the menu when it is expanded.
    void ForceClose();
    [[nodiscard]] bool IsOpen() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription openClicked;
    engine::Subscription closeClicked;
    engine::Subscription settingsClicked;
    engine::Subscription idleModeClicked;
};

}  // namespace game
