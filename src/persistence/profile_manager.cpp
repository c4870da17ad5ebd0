// The profile: nickname registration, experience and account level.
#include "persistence/profile_manager.h"

#include <exception>
#include <limits>
#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/mathf.h"
#include "engine/text.h"
#include "persistence/database_service.h"
#include "persistence/profile_codec.h"
#include "persistence/server_time_helper.h"

namespace game {

namespace {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}


}  // namespace

void ProfileManager::ReceiveUserData(const std::shared_ptr<UserData>& record) {
    if (record->profile) SetProfileData(record->profile);
}

std::int64_t ProfileManager::GetRequiredExp(std::int32_t level) {
    const float l = static_cast<float>(level);
    const float squared = l * l;
    return engine::Mathf::TruncToInt64(static_cast<double>(squared * kExpPerLevelSquared));
}

float ProfileManager::GetLevelProgress() const {
    if (!profile) return 0.0f;
    return static_cast<float>(profile->exp) / static_cast<float>(GetRequiredExp(profile->level));
}

void ProfileManager::AddExperience(std::int64_t amount) {
    game::DatabaseService* service = Database();
    if (!profile || service == nullptr) return;
    profile->exp = SaturatingAdd(profile->exp, amount);
    service->UpdateData(HubUserId(), ProfileCodec::ExpPath(), profile->exp, false);
    ExperienceAddedEvent::Get().Raise(amount);
    CheckLevelUp();
}

void ProfileManager::CheckLevelUp() {
    bool gained = false;
    // The requirement is at least 150 from level 1 on (and 0 only at level 0), so this ends.
    while (profile->level < std::numeric_limits<std::int32_t>::max() && profile->exp >= GetRequiredExp(profile->level)) {
        profile->exp -= GetRequiredExp(profile->level);
        ++profile->level;
        gained = true;
    }
    if (!gained) return;
    game::DatabaseService* service = Database();
    if (service == nullptr) return;
    const std::string& user = HubUserId();
    service->UpdateData(user, ProfileCodec::LevelPath(), profile->level, false);
    service->UpdateData(user, ProfileCodec::ExpPath(), profile->exp, false);
    // Copies: a handler may replace the profile.
    const std::int32_t level = profile->level;
    const std::int64_t exp = profile->exp;
    LevelUpEvent::Get().Raise(level, exp);
}

void ProfileManager::Fail(const char* message) { ProfileErrorEvent::Get().Raise(message); }

engine::Task<bool> ProfileManager::SetNickname(std::string nickname) {
    return SetNicknameAsync(engine::Ref<ProfileManager>(this), std::move(nickname));
}

engine::Task<bool> ProfileManager::SetNicknameAsync(engine::Ref<ProfileManager> self, std::string nickname) {
    const std::size_t length = engine::text::Utf16Length(nickname);
    if (length < kMinNicknameLength || length > kMaxNicknameLength) {
        Fail(kInvalidLengthMessage);
        co_return false;
    }
    ProfileManager* manager = self.Get();
    game::DatabaseService* service = manager ? manager->Database() : nullptr;
    if (service == nullptr) {
        Fail(kNoServiceMessage);
        co_return false;
    }
    const std::string userId = manager->HubUserId();
    const engine::Ref<game::DatabaseService> serviceRef(service);
    const char* failure = nullptr;
    try {
        engine::Task<bool> check = service->CheckNicknameExists(nickname);
        const bool taken = co_await check;
        if (taken) {
            failure = kNicknameTakenMessage;
        } else {
            game::DatabaseService* registry = serviceRef.Get();
            if (registry == nullptr) throw engine::TaskError("the database service went away");
            engine::Task<void> registration =
                registry->RegisterNickname(nickname, userId, ServerTimeHelper::GetServerTimestamp());
            co_await registration;
            if (ProfileManager* owner = self.Get(); owner && owner->profile) owner->profile->nickname = nickname;
            if (game::DatabaseService* writer = serviceRef.Get()) {
                writer->UpdateMultipleData(userId, ProfileCodec::Nickname(nickname), true);
            }
            co_await engine::Delay(kNicknameSettleSeconds);
        }
    } catch (const NicknameTakenError&) {
        failure = kNicknameTakenMessage;
    } catch (const std::exception& e) {
        engine::Log::Error("setting the nickname \"{}\" failed: {}", nickname, e.what());
        failure = kGenericFailureMessage;
    }
    if (failure != nullptr) {
        Fail(failure);
        co_return false;
    }
    NicknameChangedEvent::Get().Raise(nickname);
    co_return true;
}

}  // namespace game
