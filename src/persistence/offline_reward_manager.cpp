// Offline gold, its texts and the recording of the last activity time.
#include "persistence/offline_reward_manager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "persistence/account_codec.h"
#include "persistence/chat_service.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/database_value.h"
#include "persistence/resource_manager.h"
#include "persistence/server_time_helper.h"
#include "persistence/server_time_manager.h"
#include "rules/localized_text.h"

namespace game {

namespace {

// The placeholders are numbered so that a translation can place them freely. Their numbers must
// agree with the arguments TimeOf returns for the form.
constexpr LocalizedText kMinuteForm{"{0}분", "{0} min", "{0}分"};
constexpr LocalizedText kHourForm{"{0}시간 {1}분", "{0} h {1} min", "{0}時間{1}分"};
constexpr LocalizedText kDayForm{"{0}일 {1}시간", "{0} d {1} h", "{0}日{1}時間"};
constexpr LocalizedText kRewardMessage{"오프라인 보상: {0} 골드 (접속하지 않은 시간 {1})",
                                       "Offline reward: {0} gold for {1} away",
                                       "オフライン報酬: {0} ゴールド ({1})"};

constexpr std::int64_t kMillisPerMinute = 60'000;
constexpr std::int64_t kMillisPerHour = 60 * kMillisPerMinute;
constexpr std::int64_t kMillisPerDay = 24 * kMillisPerHour;

// The format is picked by language at run time, so fmt cannot check it while compiling: a text
// that asks for a second argument would throw here.
std::string Fill(const LocalizedText& format, std::int64_t first) {
    return fmt::format(fmt::runtime(format.Get(DisplayLanguage())), first);
}

}  // namespace


// ---- The reward ----------------------------------------------------------------------------

void OfflineRewardManager::ProcessOfflineRewards() {
    const DataManager* owner = Hub();
    const std::shared_ptr<UserData> record = owner != nullptr ? owner->CurrentUserData() : nullptr;
    if (record == nullptr || record->account == nullptr) return;
    const std::optional<std::int64_t> lastActivity = DatabaseValue::ParseLong(record->account->sessions.lastActivityAt);
    // A missing or unparsable time ends the run before anything is settled.
    if (!lastActivity) return;
    if (!ServerTimeHelper::IsServerTimeReady()) {
        // Further requests during the wait join the one already running instead of starting a
        // second payment.
        if (deferredCheck.IsRunning()) return;
        engine::Log::Warning("the offline reward waits for the server clock");
        deferredCheck = StartRoutine(DeferredOfflineRewardCheck());
        return;
    }
    // The same absence is not paid twice: a later run would count the time played since.
    const std::string& loadedTime = record->account->sessions.lastActivityAt;
    const std::string userId = HubUserId();
    if (settled && settled->userId == userId && settled->lastActivityAt == loadedTime) return;
    // Settled before the amount is known, so an absence that pays nothing is closed too. After 40
    // seconds away this run pays nothing, and a run an hour later with the same loaded time
    // returns above instead of paying for that hour of play.
    settled = SettledAbsence{userId, loadedTime};
    const Duration duration = ServerTimeManager::Instance()->CalculateOfflineTime(*lastActivity);
    if (duration < std::chrono::minutes(kMinOfflineMinutes)) return;
    const std::int64_t amount = CalculateOfflineGold(duration);
    if (amount <= 0) return;
    if (game::ResourceManager* resources = owner->ResourceManager()) resources->AddGold(amount);
    const std::string message = FormatOfflineRewardMessage(amount, GetOfflineTimeString(duration));
    if (IChatManager* chat = IChatManager::Instance()) chat->AddSystemMessage(message);
}

engine::Routine OfflineRewardManager::DeferredOfflineRewardCheck() {
    // Nothing is carried across the wait: ProcessOfflineRewards reads the hub, the record and the
    // user id afresh, so a sign-out meanwhile ends in its null checks.
    co_await engine::WaitUntil([] { return ServerTimeHelper::IsServerTimeReady(); });
    ProcessOfflineRewards();
}

void OfflineRewardManager::UpdateLastOnlineTime() {
    const DataManager* owner = Hub();
    const std::shared_ptr<UserData> record = owner != nullptr ? owner->CurrentUserData() : nullptr;
    if (record == nullptr || record->account == nullptr || !ServerTimeHelper::IsServerTimeReady()) return;
    game::DatabaseService* database = Database();
    if (database == nullptr) return;
    database->UpdateMultipleData(
        HubUserId(),
        AccountCodec::ActivityTime(ServerTimeHelper::GetServerTimestamp(), ServerTimeHelper::GetCurrentServerTimeKSTString()),
        true);
}

std::int64_t OfflineRewardManager::CalculateOfflineGold(Duration duration) const {
    const DataManager* owner = Hub();
    return CalculateOfflineGold(duration, owner != nullptr ? owner->AccountLevel() : 1);
}

// The gold is sqrt(level) * 10 * log10(m + 1) * 0.5 * sqrt(m), with m the whole minutes away, and
// the fraction is dropped. Level 1 after 60 minutes: 10 * 1.785 * 0.5 * 7.746 = 69.1, so 69 gold.
// Level 4 doubles that to 138.
std::int64_t OfflineRewardManager::CalculateOfflineGold(Duration duration, int accountLevel) {
    const double totalMinutes = static_cast<double>(duration.count()) / static_cast<double>(kMillisPerMinute);
    // The cap is applied while the value is still a double, so a very long absence cannot overflow
    // the int. The cast drops the part minute: 90 seconds count as 1.
    const int m = static_cast<int>(std::min(totalMinutes, static_cast<double>(kMaxOfflineMinutes)));
    if (m <= 0) return 0;
    // Each step is rounded to single precision. Regrouping the factors can change the last bit
    // and, next to a whole number, the gold paid.
    const float a = std::sqrt(static_cast<float>(accountLevel)) * kBaseGold;
    const float b = static_cast<float>(std::log10(static_cast<double>(static_cast<float>(m + 1)))) * a;
    const float c = b * kGoldFactor;
    const float gold = std::sqrt(static_cast<float>(m)) * c;
    return static_cast<std::int64_t>(gold);
}

std::int64_t OfflineRewardManager::CalculateMaxOfflineGold(int accountLevel) {
    // log10(721) and the square root of 720, each rounded to single precision.
    constexpr float kLogOfCapPlusOne = 2.8579352f;
    // Both constants are worked out from kMaxOfflineMinutes = 720 and must change with it. The
    // product keeps the factor order of CalculateOfflineGold, so the two agree at the cap: level 1
    // gives 383.4, so 383.
    constexpr float kRootOfCap = 26.832815f;
    const float gold = std::sqrt(static_cast<float>(accountLevel)) * kBaseGold * kLogOfCapPlusOne * kGoldFactor * kRootOfCap;
    return static_cast<std::int64_t>(gold);
}

// ---- Texts ---------------------------------------------------------------------------------

OfflineRewardManager::TimeParts OfflineRewardManager::TimeOf(Duration duration) {
    // Each form keeps its two largest units and drops the rest: 90 minutes give Hour {1, 30}, and
    // 25 hours 30 minutes give Day {1, 1}. The 12-hour cap on the gold does not apply here, so the
    // chat line can name a longer absence than was paid for.
    const std::int64_t ms = duration.count();
    if (ms >= kMillisPerDay) return {TimeForm::Day, {ms / kMillisPerDay, (ms % kMillisPerDay) / kMillisPerHour}};
    if (ms >= kMillisPerHour) return {TimeForm::Hour, {ms / kMillisPerHour, (ms % kMillisPerHour) / kMillisPerMinute}};
    return {TimeForm::Minute, {ms / kMillisPerMinute}};
}

std::string OfflineRewardManager::GetOfflineTimeString(Duration duration) {
    const TimeParts parts = TimeOf(duration);
    const platform::TextLanguage language = DisplayLanguage();
    // Day and Hour carry two arguments but Minute only one, so args[1] may be read only in the
    // first two cases.
    switch (parts.form) {
        case TimeForm::Day: return fmt::format(fmt::runtime(kDayForm.Get(language)), parts.args[0], parts.args[1]);
        case TimeForm::Hour: return fmt::format(fmt::runtime(kHourForm.Get(language)), parts.args[0], parts.args[1]);
        case TimeForm::Minute: break;
    }
    return Fill(kMinuteForm, parts.args[0]);
}

std::string OfflineRewardManager::FormatOfflineRewardMessage(std::int64_t amount, const std::string& durationText) {
    return fmt::format(fmt::runtime(kRewardMessage.Get(DisplayLanguage())), amount, durationText);
}

}  // namespace game
