// The start-up's side of the player's data.
#include "startup/player_data.h"

#include <chrono>
#include <stdexcept>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/service.h"
#include "persistence/account_codec.h"
#include "persistence/data_manager.h"
#include "persistence/database_service.h"
#include "persistence/database_value.h"
#include "persistence/field_session.h"
#include "persistence/login_data_manager.h"
#include "persistence/new_user_factory.h"
#include "persistence/profile_codec.h"
#include "persistence/server_time_helper.h"
#include "persistence/server_time_manager.h"
#include "persistence/user_node_codec.h"

namespace game {

namespace {

using Snapshot = platform::database::Snapshot;

// Passes the start-up's questions on to the user-data hub, the field manager and the server clock,
// looking each up anew on every call and keeping no state of its own. A missing manager mostly
// turns into a quiet default; LoadUserData throws instead. Two parts hold logic of their own: the
// order of the sign-out steps, and the sorting of a loaded user node into an account shape.
ServerTimeManager* ExistingClock() { return engine::Service<ServerTimeManager>::FindInScenes(); }


}  // namespace

// --- The hub. ---

bool PlayerData::HubExists() { return DataManager::Instance() != nullptr; }

bool PlayerData::LoginDataManagerExists() {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr && hub->LoginDataManager() != nullptr;
}

std::string PlayerData::UserId() {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr ? hub->UserId() : std::string();
}

void PlayerData::SetUserId(const std::string& userId) {
    if (DataManager* hub = DataManager::Instance()) hub->SetUserId(userId);
}

// CreateNewUser reads both values back from the hub, so they have to be set before a new account
// is written.
void PlayerData::SetSignedInUser(const std::string& userId, LoginProvider provider) {
    if (DataManager* hub = DataManager::Instance()) {
        hub->SetUserId(userId);
        hub->SetLoginProvider(provider);
    }
}

void PlayerData::LoadLoginData() {
    if (DataManager* hub = DataManager::Instance()) hub->LoadLoginData();
}

bool PlayerData::IsLoginDataLoaded() {
    const DataManager* hub = DataManager::Instance();
    return hub != nullptr && hub->IsLoginDataLoaded();
}

bool PlayerData::CheckNestedLogin() {
    DataManager* hub = DataManager::Instance();
    return hub != nullptr && hub->CheckNestedLogin();
}

void PlayerData::UpdateLoginInfo() {
    if (DataManager* hub = DataManager::Instance()) hub->UpdateLoginInfo();
}

void PlayerData::ClearData() {
    if (DataManager* hub = DataManager::Instance()) hub->ClearData();
}

engine::Task<UserDataLoadResult> PlayerData::LoadUserData() {
    DataManager* hub = DataManager::Instance();
    // Thrown by the call itself, not through the returned task, because this function is no
    // coroutine. A caller that handles the failure needs the call, not just the await, inside its
    // try block.
    if (hub == nullptr) throw std::logic_error("there is no user-data hub");
    return hub->LoadUserData();
}

void PlayerData::SetUserData(std::shared_ptr<UserData> record) {
    if (DataManager* hub = DataManager::Instance()) hub->SetUserData(std::move(record));
}

engine::Task<bool> PlayerData::CreateNewUser() {
    DataManager* hub = DataManager::Instance();
    // An already finished task, so callers await it the same way with or without a hub.
    if (hub == nullptr) return engine::Task<bool>::FromResult(false);
    return NewUserFactory::CreateNewUser(hub->UserId(), hub->CurrentLoginProvider(), hub->DatabaseService());
}

std::shared_ptr<UserData> PlayerData::CreateDefaultUserData() {
    const DataManager* hub = DataManager::Instance();
    // Without a hub the record is made for Google, so the caller still gets one.
    return NewUserFactory::CreateDefaultUserData(hub != nullptr ? hub->CurrentLoginProvider() : LoginProvider::Google);
}

engine::Task<bool> PlayerData::SetNickname(const std::string& nickname) {
    DataManager* hub = DataManager::Instance();
    if (hub == nullptr) return engine::Task<bool>::FromResult(false);
    return hub->SetNickname(nickname);
}

engine::Subscription PlayerData::SubscribeUserDataLoaded(std::function<void(const std::shared_ptr<UserData>&)> handler) {
    // The event belongs to the class, so this works before a hub exists. The subscription is
    // handed to the caller to keep.
    return DataManager::OnUserDataLoaded().Subscribe(std::move(handler));
}

engine::Subscription PlayerData::SubscribeDataError(std::function<void(const std::string&)> handler) {
    return DataManager::OnDataError().Subscribe(std::move(handler));
}

// --- Sign-out. ---

namespace {

// One step of a sign-out: a failure is logged and the sign-out goes on.
template <typename Step>
void SignOutStep(const char* what, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Error("sign-out: {} failed: {}", what, e.what());
    }
}

}  // namespace

// The order matters: the logout time, the save and the hero state are written first, and the clear
// comes last because it drops the data they work from. Each step has its own guard, so a failed
// save, for example, still lets the hero state and the clear run.
void PlayerData::SaveAndClearForSignOut() {
    // Held through a Ref and asked again before the clear, since the steps in between run other
    // managers' code.
    engine::Ref<DataManager> hub = DataManager::Instance();
    if (DataManager* h = hub.Get()) {
        if (game::LoginDataManager* login = h->LoginDataManager()) {
            // Without a ready server clock the logout time is left out, and the rest of the
            // sign-out goes on.
            if (ServerTimeHelper::IsServerTimeReady()) {
                SignOutStep("the logout time", [login] { login->UpdateLastLogoutTime(); });
            } else {
                engine::Log::Info("sign-out: the server clock is not ready; the logout time is not written");
            }
        }
        // Only a loaded record is saved; a sign-out before loading has finished skips this step.
        if (h->IsDataLoaded()) SignOutStep("the save", [h] { h->SaveGameData(); });
    }
    if (IFieldManager* field = IFieldManager::Instance()) {
        SignOutStep("the hero state", [field] { field->SaveCurrentHeroState(); });
    }
    if (DataManager* h = hub.Get()) SignOutStep("the clear", [h] { h->ClearData(); });
}

void PlayerData::ForgetDeletedUser(const std::string& userId) {
    DataManager* hub = DataManager::Instance();
    if (hub == nullptr) return;
    if (game::DatabaseService* service = hub->DatabaseService()) {
        // The queued writes are discarded, not sent, so that none is left waiting for an account
        // that is gone. The log line appears only when the count is above zero.
        if (const std::size_t dropped = service->DiscardPendingUpdates(userId, "")) {
            engine::Log::Info("dropped {} queued writes of the deleted account", dropped);
        }
    }
    hub->ClearData();
}

// --- The server clock. ---

bool PlayerData::ServerClockExists() { return ExistingClock() != nullptr; }

void PlayerData::CreateServerClock() {
    engine::GameObject::Create(ServerTimeManager::kObjectName).AddComponent<ServerTimeManager>();
}

void PlayerData::DestroyServerClock() {
    // Destroys the whole object that carries the clock, not just the component.
    if (ServerTimeManager* clock = ExistingClock()) engine::Destroy(clock->gameObject());
}

bool PlayerData::IsServerTimeReady() {
    const ServerTimeManager* clock = ExistingClock();
    return clock != nullptr && clock->IsServerTimeReady();
}

PlayerData::ServerClockReading PlayerData::ReadServerClock() {
    const ServerTimeManager* clock = ExistingClock();
    if (clock == nullptr) return {};
    // A clock that is still syncing is reported as existing but not ready. Its nowMillis stays 0,
    // which is no time, so callers have to look at ready first.
    if (!clock->IsServerTimeReady()) return {.exists = true};
    return {.exists = true, .ready = true, .nowMillis = clock->ServerTimestamp()};
}

// --- Shapes and paths. ---

PlayerData::AccountShape PlayerData::Classify(const UserDataLoadResult& result) {
    // The order of the tests keeps the snapshot from being dereferenced when the result carries
    // none.
    if (!result.DataExists || !result.Snapshot || !result.Snapshot->Exists()) return AccountShape::New;
    const Snapshot& node = *result.Snapshot;
    const Snapshot nickname = ProfileCodec::NicknameOf(node);
    // A nickname that does not read as text is treated like an empty one. So "Mina" gives
    // Complete, an empty nickname gives WithoutNickname even when game branches exist, game
    // branches with no nickname node give Damaged, and a node with neither gives New.
    if (nickname.Exists() && !DatabaseValue::TextOf(nickname).value_or("").empty()) return AccountShape::Complete;
    const bool gameBranches = UserNodeCodec::HasGameBranches(node);
    if (gameBranches && !nickname.Exists()) return AccountShape::Damaged;
    if (nickname.Exists()) return AccountShape::WithoutNickname;
    return AccountShape::New;
}

platform::database::Reference PlayerData::SessionDeviceNode(const platform::database::DatabaseClient& database,
                                                            const std::string& userId) {
    return UserNodeCodec::NodeOf(database.RootReference(), userId).Child(AccountCodec::DeviceIdPath());
}

}  // namespace game
