// A member row of the party screen.
#include "social/party_member_slot.h"

#include <fmt/format.h>

#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "rules/localized_text.h"
#include "social/party_screen_texts.h"

namespace game {

// Builds a party member's row from plain UI widgets and lets its owner fill and refresh it. Build
// wires the child widgets into the component's references; SetData stores the nickname and the
// leader flag, draws the whole row and hooks up the kick button; UpdateData shares DrawHero with
// it to refresh the hero texts alone. A press on the button ends in OnKickClicked, which hands the
// stored nickname to the action given to SetKickAction. Widget references are checked before use,
// so a row lacking one still fills the others.
PartyMemberSlot& PartyMemberSlot::Build(engine::Transform& parent) {
    using namespace engine::ui;
    const platform::TextLanguage language = DisplayLanguage();
    engine::GameObject& object = CreateRow("PartyMemberSlot", parent, {kRowWidth, kRowHeight}, 10.0f).gameObject();
    object.SetActive(false);  // every reference set before the row wakes
    auto& self = object.AddComponent<PartyMemberSlot>();
    // The widths 40, 180, 250, 160 and 90 sum to 720; four gaps of 10 bring that to kRowWidth,
    // 760. Widening one column means narrowing another or changing the row.
    Text& mark = CreateText("LeaderIcon", object.transform(), PartyMemberSlotTexts::LeaderMark, 28, {40.0f, kRowHeight});
    Text& name = CreateText("NicknameText", object.transform(), "", 28, {180.0f, kRowHeight});
    Text& hero = CreateText("HeroInfoText", object.transform(), "", 24, {250.0f, kRowHeight});
    Text& power = CreateText("CombatPowerText", object.transform(), "", 24, {160.0f, kRowHeight});
    Button& kick = CreateButton("KickButton", object.transform(), PartyMemberSlotTexts::KickLabel.Get(language), {90.0f, 50.0f});
    self.leaderIcon = &mark.gameObject();
    self.nicknameText = &name;
    self.heroInfoText = &hero;
    self.combatPowerText = &power;
    self.kickButton = &kick;
    // Hidden until SetData decides, so a row that is not filled yet shows neither a leader mark
    // nor a kick button.
    mark.gameObject().SetActive(false);
    kick.gameObject().SetActive(false);
    object.SetActive(true);
    return self;
}

void PartyMemberSlot::SetData(const std::string& memberNickname, bool leader, std::string_view heroName,
                              std::int32_t enhanceLevel, std::int32_t combatPower, bool canKick) {
    nickname = memberNickname;
    isPartyLeader = leader;
    if (engine::ui::Text* text = nicknameText.Get()) text->SetText(nickname);
    if (engine::GameObject* icon = leaderIcon.Get()) icon->SetActive(leader);
    DrawHero(heroName, enhanceLevel, combatPower);
    if (engine::ui::Button* kick = kickButton.Get()) {
        kick->gameObject().SetActive(canKick);
        if (canKick) {
            // SetData may run again on the same row; without the clearing, handlers would pile up
            // and one click would report the nickname several times.
            kick->onClick().Clear();
            kickClicked = kick->onClick().Subscribe([this] { OnKickClicked(); });
        }
    }
}

void PartyMemberSlot::UpdateData(std::string_view heroName, std::int32_t enhanceLevel, std::int32_t combatPower) {
    DrawHero(heroName, enhanceLevel, combatPower);
}

void PartyMemberSlot::DrawHero(std::string_view heroName, std::int32_t enhanceLevel, std::int32_t combatPower) {
    if (engine::ui::Text* text = heroInfoText.Get()) {
        text->SetText(fmt::format(fmt::runtime(PartyMemberSlotTexts::HeroInfo), heroName, enhanceLevel));
    }
    if (engine::ui::Text* text = combatPowerText.Get()) {
        // The pattern depends on the selected language, so it is checked at run time, not at
        // compile time. In English, 1200 gives "Power 1200".
        text->SetText(fmt::format(fmt::runtime(PartyMemberSlotTexts::CombatPower.Get(DisplayLanguage())), combatPower));
    }
}

void PartyMemberSlot::OnKickClicked() {
    if (nickname.empty() || !kickAction) return;
    // A copy: the action may destroy this row.
    const KickAction action = kickAction;
    // The action takes its argument by reference, so passing the member itself would leave it
    // dangling once the row is gone.
    const std::string who = nickname;
    action(who);
}

}  // namespace game
