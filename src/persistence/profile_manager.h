// The profile branch of the player's record: the nickname, unique across all players through
// the nickname registry, and the account level with the experience gathered inside it.
// Experience comes from kills through the hub; a level-up subtracts the level's requirement,
// required(level) = trunc(level x level x 150) in single precision, with no level cap.
//
// A sub-manager on the user-data hub's object. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/class_event.h"
#include "engine/event.h"
#include "engine/task.h"
#include "persistence/hub_sub_manager.h"
#include "persistence/user_data.h"

namespace game {

class ProfileManager final : public HubSubManager {
    struct ExperienceAddedTag;
    struct LevelUpTag;
    struct NicknameChangedTag;
    struct ProfileErrorTag;
    using ExperienceAddedEvent = engine::ClassEvent<ExperienceAddedTag, std::int64_t>;
    using LevelUpEvent = engine::ClassEvent<LevelUpTag, std::int32_t, std::int64_t>;
    using NicknameChangedEvent = engine::ClassEvent<NicknameChangedTag, const std::string&>;
    using ProfileErrorEvent = engine::ClassEvent<ProfileErrorTag, const std::string&>;

public:
    static constexpr std::size_t kMinNicknameLength = 2;  // UTF-16 code units
    static constexpr std::size_t kMaxNicknameLength = 8;
    static constexpr float kExpPerLevelSquared = 150.0f;
    static constexpr double kNicknameSettleSeconds = 0.5;
    // The OnProfileError messages, shown to the player by the screens.
    static constexpr const char* kInvalidLengthMessage = "A nickname must be 2 to 8 characters long.";
    static constexpr const char* kNoServiceMessage = "The game data service is not available. Please try again later.";
    static constexpr const char* kNicknameTakenMessage = "This nickname is already taken.";
    static constexpr const char* kGenericFailureMessage = "The nickname could not be set. Please try again.";

    // The amount of every AddExperience that found a profile and a database service.
    static engine::Listenable<std::int64_t>& OnExperienceAdded() { return ExperienceAddedEvent::Get(); }
    // Once per AddExperience that gained levels: the new level and the experience left in it.
    static engine::Listenable<std::int32_t, std::int64_t>& OnLevelUp() { return LevelUpEvent::Get(); }
    // At the end of a successful SetNickname.
    static engine::Listenable<const std::string&>& OnNicknameChanged() { return NicknameChangedEvent::Get(); }
    // When SetNickname fails, with one of the four messages above.
    static engine::Listenable<const std::string&>& OnProfileError() { return ProfileErrorEvent::Get(); }

    void SetProfileData(std::shared_ptr<ProfileData> profile) { this->profile = std::move(profile); }
    void ClearData() { profile.reset(); }

    [[nodiscard]] bool HasProfile() const { return profile != nullptr; }
    [[nodiscard]] std::string Nickname() const { return profile ? profile->nickname : std::string(); }
    [[nodiscard]] std::int32_t Level() const { return profile ? profile->level : 1; }
    [[nodiscard]] std::int64_t Experience() const { return profile ? profile->exp : 0; }
    // trunc(level x level x 150) in single precision, saturating.
    [[nodiscard]] static std::int64_t GetRequiredExp(std::int32_t level);
    // Experience / required(Level) in single precision, not clamped; 0 without a profile.
    [[nodiscard]] float GetLevelProgress() const;

    // Adds `amount` (negative lowers it, the level never goes down), queues the write, and
    // levels up as far as the experience reaches. Nothing without a profile or database service.
    void AddExperience(std::int64_t amount);
    // Registers `nickname` for the signed-in user and stores it in the profile. False, with
    // OnProfileError, for a length outside 2..8 UTF-16 units, without a database service, for a
    // nickname another player holds, and on any database failure.
    [[nodiscard]] engine::Task<bool> SetNickname(std::string nickname);

protected:
    void ReceiveUserData(const std::shared_ptr<UserData>& record) override;
    void ForgetUserData() override { ClearData(); }

private:
    void CheckLevelUp();
    static engine::Task<bool> SetNicknameAsync(engine::Ref<ProfileManager> self, std::string nickname);
    static void Fail(const char* message);

    std::shared_ptr<ProfileData> profile;
};

}  // namespace game
