// The HUD's account strip.
#include "ui/account_info_hud.h"

#include "persistence/data_manager.h"
#include "persistence/offline_reward_manager.h"
#include "persistence/profile_manager.h"
#include "platform/localization.h"
#include "social/party_manager.h"
#include "ui/hud_field_link.h"
#include "ui/screen_texts.h"

namespace game {

// Wires the strip to the events that change what it shows, and answers each one by reading the
// current state again instead of using the event's arguments. The profile feeds the experience
// line and the level-bonus panel; the field session feeds the field name and the PvP toggle, whose
// visibility also depends on the party. Start has to run before the refreshes can draw, because it
// fetches the profile and sets fieldManager. The refresh methods return early when a source or
// element they cannot do without is absent, so a partly wired strip still works.
void AccountInfoHUD::Start() {
    if (DataManager* hub = DataManager::Instance()) profileManager = hub->ProfileManager();
    // Read once and kept: the field name, the PvP button and the mode subscription below all
    // depend on whether the session exists at this moment.
    fieldManager = hud_field::HasFieldManager();

    levelUp = ProfileManager::OnLevelUp().Subscribe([this](std::int32_t, std::int64_t) { RefreshExperience(); });
    experienceAdded = ProfileManager::OnExperienceAdded().Subscribe([this](std::int64_t) { RefreshExperience(); });
    fieldChanged = DataManager::OnFieldChanged().Subscribe([this](std::int32_t) { RefreshFieldName(); });
    if (fieldManager) pvpModeChanged = hud_field::SubscribePvPModeChanged([this](bool) { RefreshPvPButton(); });
    // Joining or leaving a party shows or hides the toggle at once.
    if (IPartyManager* party = IPartyManager::Instance()) {
        partyChanged = party->OnPartyEvent().Subscribe([this](PartyEventType, const std::string&) { RefreshPvPButton(); });
    }
    localeChanged = platform::Localization::Current().OnSelectedLocaleChanged().Subscribe([this] {
        RefreshPvPButton();
        RefreshFieldName();
    });
    started = true;

    RefreshExperience();
    RefreshFieldName();
    if (engine::ui::Button* button = pvpModeButton.Get()) {
        pvpClicked = button->onClick().Subscribe([this] { OnPvPButtonClicked(); });
        RefreshPvPButton();
    }
    if (engine::ui::Button* button = levelInfoButton.Get()) {
        levelInfoClicked = button->onClick().Subscribe([this] { ToggleLevelInfoPanel(); });
    }
    if (engine::ui::Button* panel = levelInfoPanel.Get()) {
        levelPanelClicked = panel->onClick().Subscribe([this] { CloseLevelInfoPanel(); });
        panel->gameObject().SetActive(false);
    }
}

void AccountInfoHUD::OnEnable() {
    // Before Start there is no profile reference and fieldManager is still false, so a refresh
    // would draw nothing. Start does the first drawing itself.
    if (!started) return;
    RefreshExperience();
    RefreshFieldName();
}

void AccountInfoHUD::OnDestroy() {
    levelUp.Unsubscribe();
    experienceAdded.Unsubscribe();
    fieldChanged.Unsubscribe();
    pvpModeChanged.Unsubscribe();
    partyChanged.Unsubscribe();
    localeChanged.Unsubscribe();
}

void AccountInfoHUD::SetActive(bool active) {
    if (engine::GameObject* panel = hudPanel.Get()) panel->SetActive(active);
}

void AccountInfoHUD::SetExperienceBarColor(const engine::Color& color) {
    if (engine::ui::Image* fill = expFillImage.Get()) fill->SetColor(color);
}

void AccountInfoHUD::RefreshExperience() {
    const ProfileManager* profile = profileManager.Get();
    if (profile == nullptr) return;
    // The progress is a fraction and both the text and the slider want percent: 0.25 becomes 25.
    const float percent = profile->GetLevelProgress() * 100.0f;
    if (engine::ui::Text* text = expText.Get()) text->SetText(screen_texts::FormatExperience(profile->Level(), percent));
    if (engine::ui::Slider* slider = expSlider.Get()) {
        // The range is set along with the value, so a percent fits whatever limits the slider was
        // laid out with.
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(100.0f);
        slider->SetValue(percent);
    }
}

void AccountInfoHUD::RefreshFieldName() {
    engine::ui::Text* text = fieldNameText.Get();
    if (!fieldManager || text == nullptr) return;
    const BattleFieldInfo* field = hud_field::CurrentField();
    text->SetText(GetLocalizedFieldName(field));
    // Without a current field only the no-field text is written, and the PvP button keeps its last
    // state.
    if (field != nullptr) RefreshPvPButton();
}

std::string AccountInfoHUD::GetLocalizedFieldName(const BattleFieldInfo* field) {
    return game::GetLocalizedFieldName(field, screen_texts::NoField);
}

std::string AccountInfoHUD::GetPvPButtonLabel(bool active) {
    return active ? std::string(screen_texts::PvPOn) : screen_texts::Show(screen_texts::PvPOff);
}

void AccountInfoHUD::RefreshPvPButton() {
    engine::ui::Button* button = pvpModeButton.Get();
    if (!fieldManager || button == nullptr) return;
    // A member who does not lead follows the leader's mode.
    if (const PartyManager* party = PartyManager::Instance(); party != nullptr && party->IsInParty() &&
                                                              !party->IsPartyLeader()) {
        // The label and colours are left alone while hidden; the next refresh that gets past this
        // check shows the button and rewrites them.
        button->gameObject().SetActive(false);
        return;
    }
    button->gameObject().SetActive(true);
    button->SetInteractable(true);
    const bool on = hud_field::IsPvPModeActive();
    if (engine::ui::Text* label = pvpModeButtonText.Get()) {
        label->SetText(GetPvPButtonLabel(on));
        label->SetColor(on ? pvpOnTextColor : pvpOffTextColor);
    }
    if (engine::ui::Image* image = pvpModeButtonImage.Get()) {
        const std::string& icon = on ? pvpIcon : peaceIcon;
        // With an empty sprite id the image keeps the sprite it has, and the tint alone tells the
        // two modes apart.
        if (!icon.empty()) image->SetSprite(icon);
        image->SetColor(on ? pvpOnColor : pvpOffColor);
    }
}

void AccountInfoHUD::OnPvPButtonClicked() {
    if (!fieldManager) return;
    hud_field::TogglePvPMode();
    // Reads the mode back from the session after the toggle, so the button shows the mode actually
    // in force and not an assumed one.
    RefreshPvPButton();
}

void AccountInfoHUD::ToggleLevelInfoPanel() {
    engine::ui::Button* panel = levelInfoPanel.Get();
    if (panel == nullptr) return;
    const bool show = !panel->gameObject().activeSelf();
    panel->gameObject().SetActive(show);
    // The text is filled in on opening, after the object is active; closing needs no redraw.
    if (show) RefreshLevelBonusText();
}

void AccountInfoHUD::CloseLevelInfoPanel() {
    if (engine::ui::Button* panel = levelInfoPanel.Get()) panel->gameObject().SetActive(false);
}

void AccountInfoHUD::RefreshLevelBonusText() {
    engine::ui::Text* text = levelBonusText.Get();
    const ProfileManager* profile = profileManager.Get();
    if (text == nullptr || profile == nullptr) return;
    const std::int32_t level = profile->Level();
    // The three parts are joined without a separator, so any line break or spacing between them
    // has to come from the formatted texts.
    text->SetText(screen_texts::FormatLevelBonusLevel(level) + screen_texts::FormatLevelBonusGold(level) +
                  screen_texts::FormatLevelBonusOffline(OfflineRewardManager::CalculateMaxOfflineGold(level)));
}

}  // namespace game
