// Stand-ins for what the user-data hub calls beyond the player's data: the sign-in service,
// the field session, the party manager, and the hub's sub-managers that other parts build
// (hero roster, offline reward, inventory, auto-sell), each recording what it was asked.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/task.h"
#include "persistence/data_manager.h"
#include "persistence/field_session.h"
#include "persistence/hero_roster.h"
#include "persistence/party_service.h"
#include "persistence/sign_in_service.h"
#include "persistence/user_data.h"
#include "persistence/user_data_hub.h"

namespace testing_support {

// A shared, ordered list of what the fakes and event handlers saw.
using CallLog = std::shared_ptr<std::vector<std::string>>;

class FakeSignInService final : public engine::Component, public game::ISignInService {
public:
    // How DeleteAccount ends: true, false, or with an error.
    enum class Deletion : std::uint8_t { Deleted, Refused, Fails };

    bool ready = true;
    bool loggedIn = true;
    int logouts = 0;
    Deletion deletion = Deletion::Deleted;
    int deletions = 0;

    [[nodiscard]] bool IsReady() const override { return ready; }
    [[nodiscard]] bool IsLoggedIn() const override { return loggedIn; }
    void Logout() override { ++logouts; }
    engine::Task<bool> DeleteAccount() override {
        ++deletions;
        if (deletion == Deletion::Fails) {
            return engine::Task<bool>::FromException(std::make_exception_ptr(std::runtime_error("the service is down")));
        }
        if (deletion == Deletion::Deleted) loggedIn = false;
        return engine::Task<bool>::FromResult(deletion == Deletion::Deleted);
    }
    // Announces a completed sign-in, as the real service does.
    static void Complete(const game::LoginResult& result) { RaiseLoginComplete(result); }

protected:
    void Awake() override { engine::Service<game::ISignInService>::Register(*this); }
    void OnDestroy() override { engine::Service<game::ISignInService>::Release(*this); }
};

class FakeFieldManager final : public engine::Component, public game::IFieldManager {
public:
    std::int32_t fieldId = 3;
    int heroStateSaves = 0;
    // Also logs "hero state saved" with whether the hub could be found then (it outlives the
    // fake, which quitting destroys).
    CallLog calls;

    [[nodiscard]] std::int32_t CurrentFieldId() const override { return fieldId; }
    void SaveCurrentHeroState() override {
        ++heroStateSaves;
        if (calls) calls->push_back(game::DataManager::Instance() ? "hero state saved, hub found" : "hero state saved, no hub");
    }
    void ClearField() override {}

protected:
    void Awake() override { engine::Service<game::IFieldManager>::Register(*this); }
    void OnDestroy() override { engine::Service<game::IFieldManager>::Release(*this); }
};

// A sub-manager of a slot built elsewhere: logs "<name> receive" and "<name> forget".
class RecordingSubManager : public game::HubSubManager {
public:
    std::string name = "sub-manager";
    CallLog calls;
    std::shared_ptr<game::UserData> received;

protected:
    void ReceiveUserData(const std::shared_ptr<game::UserData>& record) override {
        received = record;
        Note("receive");
    }
    void ForgetUserData() override { Note("forget"); }
    void Note(const std::string& what) const {
        if (calls) calls->push_back(name + " " + what);
    }
};

// The hero roster as the hub reads it: the current hero of the attached record.
class FakeHeroRoster final : public RecordingSubManager, public game::IHeroRoster {
public:
    std::int32_t combatPower = 1234;

    [[nodiscard]] std::shared_ptr<game::HeroData> CurrentHero() const override {
        if (!received || received->heroes.empty()) return nullptr;
        const std::int32_t index = LastUsedHeroIndex();
        const bool inRange = index >= 0 && index < static_cast<std::int32_t>(received->heroes.size());
        return received->heroes[static_cast<std::size_t>(inRange ? index : 0)];
    }
    [[nodiscard]] std::shared_ptr<game::HeroData> HeroAt(int index) const override {
        const bool inRange = received && index >= 0 && index < static_cast<int>(received->heroes.size());
        return inRange ? received->heroes[static_cast<std::size_t>(index)] : nullptr;
    }
    [[nodiscard]] std::int32_t LastUsedHeroIndex() const override { return received ? received->lastUsedHeroIndex : 0; }
    [[nodiscard]] std::int32_t CalculateHeroCombatPower(std::int32_t) const override { return combatPower; }
};

class FakeOfflineReward final : public RecordingSubManager, public game::IOfflineReward {
public:
    int onlineTimeUpdates = 0;
    void UpdateLastOnlineTime() override { ++onlineTimeUpdates; }
};

class FakePartyManager final : public game::IPartyManager {
public:
    std::string leader;
    std::vector<std::string> members;
    int infoChecks = 0;
    int clears = 0;
    CallLog calls;

    engine::Task<void> InitializePartyInfo() override {
        ++infoChecks;
        if (calls) calls->push_back("party receive");
        return engine::Task<void>::CompletedTask();
    }
    void ClearPartyData() override {
        ++clears;
        leader.clear();
        if (calls) calls->push_back("party forget");
    }
    [[nodiscard]] std::string CurrentPartyLeader() const override { return leader; }
    [[nodiscard]] std::vector<std::string> CurrentPartyMembers() const override { return members; }
    // The member query's answer; none: the leader alone at once.
    std::function<engine::Task<std::vector<std::string>>(const std::string& leader)> membersAnswer;
    engine::Task<std::vector<std::string>> GetPartyMembers(std::string leaderNickname) override {
        if (membersAnswer) return membersAnswer(leaderNickname);
        return engine::Task<std::vector<std::string>>::FromResult({std::move(leaderNickname)});
    }
    // Announces a change, as the real service does after its state changed.
    void Raise(game::PartyEventType type, const std::string& nickname) { RaisePartyEvent(type, nickname); }
};

// Makes `world`'s hub fill `slot` with a new T named `name` logging into `calls`.
template <typename T>
void UseFakeSubManager(engine::World& world, game::SubManagerSlot slot, std::string name, CallLog calls) {
    game::DataManager::SetSubManagerMaker(world, slot, [name = std::move(name), calls](engine::GameObject& object) {
        T& made = object.AddComponent<T>();
        if constexpr (std::is_base_of_v<RecordingSubManager, T>) made.name = name;
        made.calls = calls;
        return &made;
    });
}

}  // namespace testing_support
