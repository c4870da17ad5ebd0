// The HUD's account strip: the account level with its experience bar, the level-bonus panel, the
// current field's name and the PvP toggle. It holds no game state: it reads the profile, the
// field session (hud_field_link.h), the party service and the offline reward, and redraws when
// they announce a change, the player's party changes or the language changes. Main thread only.
#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "field/battle_field_info.h"
#include "ui/field_names.h"

namespace game {

class ProfileManager;

class AccountInfoHUD final : public engine::Component {
public:
    engine::Ref<engine::GameObject> hudPanel;  // what SetActive shows and hides
    engine::Ref<engine::ui::Text> expText;
    engine::Ref<engine::ui::Slider> expSlider;
    engine::Ref<engine::ui::Image> expFillImage;
    engine::Ref<engine::ui::Button> levelInfoButton;
    engine::Ref<engine::ui::Button> levelInfoPanel;  // a tap on it closes it
    engine::Ref<engine::ui::Text> levelBonusText;
    engine::Ref<engine::ui::Text> fieldNameText;
    engine::Ref<engine::ui::Button> pvpModeButton;
    engine::Ref<engine::ui::Text> pvpModeButtonText;
    engine::Ref<engine::ui::Image> pvpModeButtonImage;
    std::string peaceIcon = "icon_peace";  // sprite ids; empty is none
    std::string pvpIcon = "icon_pvp";
    engine::Color pvpOffColor{0.2f, 0.5f, 0.2f, 1.0f};
    engine::Color pvpOnColor{0.7f, 0.1f, 0.1f, 1.0f};
    engine::Color pvpOffTextColor{0.8f, 1.0f, 0.8f, 1.0f};
    engine::Color pvpOnTextColor{1.0f, 0.9f, 0.8f, 1.0f};

    // Shows or hides the strip.
    void SetActive(bool active);
    void SetExperienceBarColor(const engine::Color& color);

    void RefreshExperience();
    void RefreshFieldName();
    void RefreshPvPButton();
    void RefreshLevelBonusText();

    // The field's name in the selected language; the no-field text for none.
    [[nodiscard]] static std::string GetLocalizedFieldName(const BattleFieldInfo* field);
    [[nodiscard]] static std::string GetPvPButtonLabel(bool active);

    void OnPvPButtonClicked();
    void ToggleLevelInfoPanel();
    void CloseLevelInfoPanel();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<game::ProfileManager> profileManager;
    bool fieldManager = false;  // the field session was there when the HUD started
    bool started = false;
    engine::Subscription levelUp;
    engine::Subscription experienceAdded;
    engine::Subscription fieldChanged;
    engine::Subscription pvpModeChanged;
    engine::Subscription partyChanged;
    engine::Subscription localeChanged;
    engine::Subscription pvpClicked;
    engine::Subscription levelInfoClicked;
    engine::Subscription levelPanelClicked;
};

}  // namespace game
