// The stored form of the account branch of the user node (account/...): its reader, its whole
// form and the partial paths the login record writes. Paths are relative to the user node.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/update_map.h"
#include "persistence/user_data.h"
#include "platform/database/snapshot.h"

namespace game {

class AccountCodec {
public:
    using Snapshot = platform::database::Snapshot;

    // The branch's key below the user node.
    [[nodiscard]] static platform::database::ValidKey Key();
    // The branch as a record. Lenient: each absent or unreadable value takes its default. A
    // branch without sessions has its two times read from the two time keys directly under
    // account, a login count of 1 and no KST texts.
    [[nodiscard]] static std::shared_ptr<AccountData> Read(const Snapshot& account);
    // The device a sign-in last used as the login record reads it from the branch alone: none
    // for a branch without a device id. A null value reads as `fallback`; the provider is none
    // when the branch has no provider key.
    struct StoredDevice {
        std::string deviceId;
        std::optional<std::string> loginProvider;
    };
    [[nodiscard]] static std::optional<StoredDevice> ReadStoredDevice(const Snapshot& account, std::string_view fallback);

    // The whole branch: times as numbers, KST texts where the record has them.
    [[nodiscard]] static nlohmann::json Node(const AccountData& account);

    // --- Partial paths. ---
    // The path of the device id below the user node (the session watch listens to it).
    [[nodiscard]] static std::string DeviceIdPath();
    // account/deviceId.
    [[nodiscard]] static UpdateMap DeviceId(const std::string& deviceId);
    // account/deviceId, platform, version and loginProvider.
    [[nodiscard]] static UpdateMap Device(const std::string& deviceId, const std::string& platform,
                                          const std::string& version, const std::string& loginProvider);
    // account/sessions/lastLoginAt and its KST text.
    [[nodiscard]] static UpdateMap LoginTime(nlohmann::json millis, const std::string& kst);
    // account/sessions/lastActivityAt and, when given, its KST text.
    [[nodiscard]] static UpdateMap ActivityTime(nlohmann::json millis, const std::optional<std::string>& kst);
    // account/sessions/totalLoginCount.
    [[nodiscard]] static UpdateMap TotalLoginCount(std::int32_t count);
};

}  // namespace game
