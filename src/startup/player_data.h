// What the start-up asks of the player's data: the user-data hub, its login-data manager and
// the server clock of the current world. Any of them may be missing; each call does what the
// flow expects then (nothing, false, empty), so the callers read as the flow itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/task.h"
#include "persistence/login_provider.h"
#include "persistence/user_data.h"
#include "persistence/user_data_parser.h"
#include "platform/database/database_client.h"
#include "platform/database/reference.h"
#include "platform/database/snapshot.h"

namespace game {

struct PlayerData {
    // --- The hub. ---
    [[nodiscard]] static bool HubExists();
    [[nodiscard]] static bool LoginDataManagerExists();
    [[nodiscard]] static std::string UserId();
    static void SetUserId(const std::string& userId);
    // The user of a sign-in the hub did not see happen (a kept one): its id and the provider it
    // was made with.
    static void SetSignedInUser(const std::string& userId, LoginProvider provider);
    static void LoadLoginData();
    [[nodiscard]] static bool IsLoginDataLoaded();
    [[nodiscard]] static bool CheckNestedLogin();
    static void UpdateLoginInfo();
    static void ClearData();
    // Faults when there is no hub.
    [[nodiscard]] static engine::Task<UserDataLoadResult> LoadUserData();
    static void SetUserData(std::shared_ptr<UserData> record);
    // Writes a new account's first record for the hub's user and provider.
    [[nodiscard]] static engine::Task<bool> CreateNewUser();
    // The new account's record in memory, for the hub's provider.
    [[nodiscard]] static std::shared_ptr<UserData> CreateDefaultUserData();
    // Registers the nickname for the hub's user; false without a hub.
    [[nodiscard]] static engine::Task<bool> SetNickname(const std::string& nickname);

    // The hub's class-wide events.
    [[nodiscard]] static engine::Subscription SubscribeUserDataLoaded(
        std::function<void(const std::shared_ptr<UserData>&)> handler);
    [[nodiscard]] static engine::Subscription SubscribeDataError(std::function<void(const std::string&)> handler);

    // --- Sign-out. ---
    // The logout time (when the server clock can tell it), the full save, the field's hero
    // state and the clear, each when its manager exists.
    static void SaveAndClearForSignOut();
    // A deleted account's state on this device: its record and the writes queued for it.
    static void ForgetDeletedUser(const std::string& userId);

    // --- The server clock. ---
    [[nodiscard]] static bool ServerClockExists();
    // An object carrying a new clock; it starts its sync by itself.
    static void CreateServerClock();
    static void DestroyServerClock();
    [[nodiscard]] static bool IsServerTimeReady();
    struct ServerClockReading {
        bool exists = false;
        bool ready = false;
        std::int64_t nowMillis = 0;  // UTC, when ready
    };
    [[nodiscard]] static ServerClockReading ReadServerClock();

    // Account shapes of a loaded user node.
    enum class AccountShape : std::uint8_t {
        Complete,         // a profile nickname that is not empty
        Damaged,          // game branches without a profile nickname
        WithoutNickname,  // an empty profile nickname and no more
        New,              // no node, or nothing that makes an account
    };
    [[nodiscard]] static AccountShape Classify(const UserDataLoadResult& result);
    // The node of the device id the account signed in with last (a user id that is not one
    // key gives a node on which every operation fails).
    [[nodiscard]] static platform::database::Reference SessionDeviceNode(const platform::database::DatabaseClient& database,
                                                                         const std::string& userId);
};

}  // namespace game
