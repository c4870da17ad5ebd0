// One member row of the party screen: the nickname, the leader mark, the member's current hero
// with its enhancement level, its combat power, and for the leader's view a kick button that
// reports the row's nickname.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class PartyMemberSlot final : public engine::Component {
public:
    using KickAction = std::function<void(const std::string& nickname)>;

    static constexpr float kRowWidth = 760.0f;
    static constexpr float kRowHeight = 70.0f;

    engine::Ref<engine::GameObject> leaderIcon;
    engine::Ref<engine::ui::Text> nicknameText;
    engine::Ref<engine::ui::Text> heroInfoText;
    engine::Ref<engine::ui::Text> combatPowerText;
    engine::Ref<engine::ui::Button> kickButton;

    // A row "PartyMemberSlot" under `parent`: "LeaderIcon", "NicknameText", "HeroInfoText",
    // "CombatPowerText" and "KickButton" side by side.
    static PartyMemberSlot& Build(engine::Transform& parent);

    // Fills the row; the kick button is shown only when `canKick`.
    void SetData(const std::string& nickname, bool isPartyLeader, std::string_view heroName, std::int32_t enhanceLevel,
                 std::int32_t combatPower, bool canKick);
    // Redraws the hero texts only.
    void UpdateData(std::string_view heroName, std::int32_t enhanceLevel, std::int32_t combatPower);
    void SetKickAction(KickAction action) { kickAction = std::move(action); }
    // The kick button: reports the row's nickname when the row has one and an action.
    void OnKickClicked();

    [[nodiscard]] const std::string& Nickname() const { return nickname; }
    [[nodiscard]] bool IsPartyLeader() const { return isPartyLeader; }

protected:
    void OnDestroy() override { kickClicked.Unsubscribe(); }

private:
    void DrawHero(std::string_view heroName, std::int32_t enhanceLevel, std::int32_t combatPower);

    std::string nickname;
    bool isPartyLeader = false;
    KickAction kickAction;
    engine::Subscription kickClicked;
};

}  // namespace game
