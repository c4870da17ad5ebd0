// One invitation row of the party screen: "<leader>'s party", the time left until the invitation
// expires (redrawn once a second from the server clock), and accept and reject buttons that
// report the leader's nickname. A click disables both buttons until the row is replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/localization.h"

namespace game {

class PartyInvitationSlot final : public engine::Component {
public:
    // The leader's nickname and true for accept.
    using ResponseAction = std::function<void(const std::string& leaderNickname, bool accept)>;

    static constexpr float kRowWidth = 760.0f;
    static constexpr float kRowHeight = 70.0f;
    static constexpr float kRefreshSeconds = 1.0f;

    engine::Ref<engine::ui::Text> fromText;
    engine::Ref<engine::ui::Text> timeLeftText;
    engine::Ref<engine::ui::Button> acceptButton;
    engine::Ref<engine::ui::Button> rejectButton;

    // A row "PartyInvitationSlot" under `parent`: "FromText", "TimeLeftText", "AcceptButton"
    // and "RejectButton" side by side.
    static PartyInvitationSlot& Build(engine::Transform& parent);

    // What the row shows for `remainingMillis` of an invitation's life: the expired text at 0 or
    // below; else, of that duration, the whole days and the hours part, or the whole hours and
    // the minutes part, or the whole minutes and the seconds part, or the seconds part alone.
    [[nodiscard]] static std::string FormatRemainingTime(std::int64_t remainingMillis, platform::TextLanguage language);

    // Fills the row (`partyName` is the label shown) and starts the countdown when the row is
    // active, else draws it once.
    void SetData(const std::string& fromLeaderNickname, std::int64_t expirationTimestamp, const std::string& partyName,
                 ResponseAction responseAction);
    // Redraws the time left from the server clock; an expired invitation can no longer be
    // accepted.
    void UpdateRemainingTime();
    void OnAcceptClicked();
    void OnRejectClicked();

    [[nodiscard]] const std::string& FromLeaderNickname() const { return fromLeaderNickname; }
    [[nodiscard]] bool IsCountingDown() const { return countdown.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine RemainingTimeRoutine();
    void StopCountdown();
    void Respond(bool accept);

    std::string fromLeaderNickname;
    std::int64_t expirationTimestamp = 0;
    ResponseAction responseAction;
    engine::RoutineHandle countdown;
    std::vector<engine::Subscription> clicks;
};

}  // namespace game
