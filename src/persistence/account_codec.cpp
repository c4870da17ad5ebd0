// The account branch.
#include "persistence/account_codec.h"

#include <utility>

#include "persistence/database_value.h"
#include "persistence/record_keys.h"
#include "persistence/snapshot_reader.h"

namespace game {

namespace {

using json = nlohmann::json;
using K = RecordKeys;
namespace R = SnapshotReader;

// Converts the account branch between its stored nodes and AccountData, and builds updates for
// single values of it. Read and Node cover the whole branch, while the update builders pair full
// paths with values so that a write names only those keys. Times are decimal text in the record
// and numbers in the database: Read turns the number into text and TimeValue turns it back. No
// call keeps state, so they can be made in any order.
std::string AccountPath(std::string_view key) { return RecordPath({K::Account, key}); }
std::string SessionPath(std::string_view key) { return RecordPath({K::Account, K::Sessions, key}); }

// A time the record keeps as decimal text, stored as the number it reads as.
json TimeValue(const std::string& millis) {
    // The text "1700000000000" is written as the number 1700000000000; text that ParseLong refuses
    // is stored unchanged, so it is neither lost nor turned into zero.
    if (const std::optional<std::int64_t> number = DatabaseValue::ParseLong(millis)) return *number;
    return millis;
}

}  // namespace

platform::database::ValidKey AccountCodec::Key() { return K::Account; }

std::shared_ptr<AccountData> AccountCodec::Read(const Snapshot& node) {
    auto account = std::make_shared<AccountData>();
    // An absent time comes out as the text "0", not as an empty string, and Node later writes it
    // back as the number 0.
    account->createdAt = std::to_string(R::Timestamp(node, K::CreatedAt, 0));
    account->createdAtKST = R::Text(node, K::CreatedAtKST, "");
    account->loginProvider = R::Text(node, K::LoginProvider, "");
    account->deviceId = R::Text(node, K::DeviceId, "");
    account->platform = R::Text(node, K::Platform, "");
    account->version = R::Text(node, K::Version, "");

    SessionData& sessions = account->sessions;
    // The presence of the sessions key alone chooses the layout. The two are not mixed: once it
    // exists, times directly under account are ignored.
    if (node.HasChild(K::Sessions)) {
        const Snapshot in = node.Child(K::Sessions);
        sessions.lastLoginAt = std::to_string(R::Timestamp(in, K::LastLoginAt, 0));
        sessions.lastActivityAt = std::to_string(R::Timestamp(in, K::LastActivityAt, 0));
        sessions.totalLoginCount = R::Int(in, K::TotalLoginCount, 0);
        // An absent KST text becomes an empty string here, which Node writes back; in the older
        // layout it stays unset and Node leaves the key out.
        sessions.lastLoginAtKST = R::Text(in, K::LastLoginAtKST, "");
        sessions.lastActivityAtKST = R::Text(in, K::LastActivityAtKST, "");
    } else {
        // An account written before sessions had a branch of their own keeps the two times
        // directly under account.
        sessions.lastLoginAt = std::to_string(R::Timestamp(node, K::LastLoginAt, 0));
        sessions.lastActivityAt = std::to_string(R::Timestamp(node, K::LastActivityAt, 0));
        sessions.totalLoginCount = 1;
    }
    return account;
}

std::optional<AccountCodec::StoredDevice> AccountCodec::ReadStoredDevice(const Snapshot& account,
                                                                         std::string_view fallback) {
    if (!account.HasChild(K::DeviceId)) return std::nullopt;
    StoredDevice stored;
    stored.deviceId = R::Text(account, K::DeviceId, fallback);
    if (account.HasChild(K::LoginProvider)) stored.loginProvider = R::Text(account, K::LoginProvider, fallback);
    return stored;
}

json AccountCodec::Node(const AccountData& account) {
    const SessionData& s = account.sessions;
    json sessions = json::object();
    sessions[K::LastLoginAt] = TimeValue(s.lastLoginAt);
    if (s.lastLoginAtKST) sessions[K::LastLoginAtKST] = *s.lastLoginAtKST;
    sessions[K::LastActivityAt] = TimeValue(s.lastActivityAt);
    if (s.lastActivityAtKST) sessions[K::LastActivityAtKST] = *s.lastActivityAtKST;
    sessions[K::TotalLoginCount] = s.totalLoginCount;

    json node = json::object();
    node[K::CreatedAt] = TimeValue(account.createdAt);
    node[K::CreatedAtKST] = account.createdAtKST;
    node[K::Sessions] = std::move(sessions);
    node[K::LoginProvider] = account.loginProvider;
    node[K::DeviceId] = account.deviceId;
    node[K::Platform] = account.platform;
    node[K::Version] = account.version;
    return node;
}

std::string AccountCodec::DeviceIdPath() { return AccountPath(K::DeviceId); }

UpdateMap AccountCodec::DeviceId(const std::string& deviceId) { return {{DeviceIdPath(), deviceId}}; }

UpdateMap AccountCodec::Device(const std::string& deviceId, const std::string& platform, const std::string& version,
                               const std::string& loginProvider) {
    // The four values share one map, so a single update can carry them and a new device id need
    // not stand beside an old provider.
    return {{AccountPath(K::DeviceId), deviceId},
            {AccountPath(K::Platform), platform},
            {AccountPath(K::Version), version},
            {AccountPath(K::LoginProvider), loginProvider}};
}

// The time is taken as JSON and passed through as given, without the step from text to number that
// Node makes.
UpdateMap AccountCodec::LoginTime(json millis, const std::string& kst) {
    return {{SessionPath(K::LastLoginAt), std::move(millis)}, {SessionPath(K::LastLoginAtKST), kst}};
}

UpdateMap AccountCodec::ActivityTime(json millis, const std::optional<std::string>& kst) {
    UpdateMap updates{{SessionPath(K::LastActivityAt), std::move(millis)}};
    // Without a text its path is left out, so the update says nothing about the KST value already
    // stored.
    if (kst) updates[SessionPath(K::LastActivityAtKST)] = *kst;
    return updates;
}

// The count is the new total, not an increment, so the caller has to work out the sum first.
UpdateMap AccountCodec::TotalLoginCount(std::int32_t count) { return {{SessionPath(K::TotalLoginCount), count}}; }

}  // namespace game
