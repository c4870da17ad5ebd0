// Gold for the time a player was away: from one minute up to 12 hours, growing with the square
// root of the account level. Paid once the server clock is ready (a run before that waits for
// it), announced as a system line in the chat, and the player's last activity time recorded
// whenever the hub makes its full save.
//
// The loaded activity time stays as it was read at sign-in, so one absence is settled once: a
// later run for the same player and the same loaded time (the chat started again) pays nothing,
// as the time since then was spent playing.
//
// A sub-manager on the hub's object; what it remembers of the settled absence survives a
// sign-out. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "persistence/date_time.h"
#include "persistence/hero_roster.h"
#include "persistence/hub_sub_manager.h"

namespace game {

class OfflineRewardManager final : public HubSubManager, public IOfflineReward {
public:
    static constexpr int kMaxOfflineMinutes = 720;  // 12 hours
    static constexpr int kMinOfflineMinutes = 1;
    static constexpr float kBaseGold = 10.0f;
    static constexpr float kGoldFactor = 0.5f;

    // The form of a duration in words.
    enum class TimeForm : std::uint8_t {
        Minute,  // whole minutes
        Hour,    // whole hours, then the minutes 0..59
        Day,     // whole days, then the hours 0..23
    };
    struct TimeParts {
        TimeForm form = TimeForm::Minute;
        std::vector<std::int64_t> args;  // in the form's order
    };

    // Pays the reward for the time since the activity time loaded at sign-in. Nothing without
    // that time or when it is under a minute ago; waits for a server clock that is not ready.
    // Nothing either once that loaded time of this player was measured by an earlier run.
    void ProcessOfflineRewards();
    // Records now (server time) as the last activity time, immediately. Nothing without a ready
    // clock or without the record's account sessions; the in-memory record keeps its value.
    void UpdateLastOnlineTime() override;

    // The reward for the full 12 hours at `accountLevel`.
    [[nodiscard]] static std::int64_t CalculateMaxOfflineGold(int accountLevel);
    // The reward for `duration` at the hub's account level (1 without a hub).
    [[nodiscard]] std::int64_t CalculateOfflineGold(Duration duration) const;
    [[nodiscard]] static std::int64_t CalculateOfflineGold(Duration duration, int accountLevel);
    // `duration` in words of the display language; the form and its numbers are TimeOf.
    [[nodiscard]] static std::string GetOfflineTimeString(Duration duration);
    [[nodiscard]] static TimeParts TimeOf(Duration duration);
    // The chat line announcing `amount` gold for the time `durationText`.
    [[nodiscard]] static std::string FormatOfflineRewardMessage(std::int64_t amount, const std::string& durationText);

private:
    engine::Routine DeferredOfflineRewardCheck();

    // At most one run waits for the clock, so a reward is paid once however often it was asked.
    engine::RoutineHandle deferredCheck;
    // The player and the loaded activity time that the last measured run settled.
    struct SettledAbsence {
        std::string userId;
        std::string lastActivityAt;
    };
    std::optional<SettledAbsence> settled;
};

}  // namespace game
