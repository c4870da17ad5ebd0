// A location in the database as one world's client sees it. Cheap to copy; every operation
// goes through the client that made it and completes from that world's frame pump.
//
// A reference made from a malformed path is still a reference: every operation on it fails
// (at the next pump) with an error naming the bad key.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/task.h"
#include "platform/database/database_server.h"
#include "platform/database/listener.h"
#include "platform/database/path.h"
#include "platform/database/snapshot.h"

namespace platform::database {

class ClientCore;

// Where a reference points: the tree, the client's own `.info` node, or nowhere (bad path).
struct Location {
    enum class Kind : std::uint8_t { Tree, ServerTimeOffset, Invalid };
    Kind kind = Kind::Tree;
    Path path;
    std::string error;  // Invalid: why

    [[nodiscard]] static Location Parse(std::string_view text);
    [[nodiscard]] std::string Describe() const;
};

class Reference {
public:
    // The path text of the client's server-time offset estimate.
    static constexpr std::string_view kServerTimeOffsetPath = ".info/serverTimeOffset";

    Reference() = default;  // refers to no client; operations fail

    // The descendant at `relativePath`: its '/' separate keys ("heroes/0/skills").
    [[nodiscard]] Reference Child(std::string_view relativePath) const;
    // The child named by the single key `key`, for a key that comes from outside the program (a
    // user id, a nickname, a shop key): one that is not one valid key (a '/', another character
    // keys may not hold, a control character, bad UTF-8, empty) gives a reference on which every
    // operation fails with InvalidPath naming the key, so "victim/userId" reaches nothing.
    [[nodiscard]] Reference ChildKey(std::string_view key) const;
    [[nodiscard]] Reference Parent() const;
    [[nodiscard]] Reference Root() const;
    // Whether the client that made it still exists.
    [[nodiscard]] bool HasClient() const { return !core.expired(); }
    // The last key; the empty text at the root.
    [[nodiscard]] std::string Key() const;
    // "users/abc"; the empty text at the root.
    [[nodiscard]] std::string PathText() const;

    // One-shot read of the server's value.
    [[nodiscard]] engine::Task<Snapshot> GetValue() const;
    // Replaces the value (null, an empty map or an empty list removes it).
    [[nodiscard]] engine::Task<void> SetValue(const nlohmann::json& value) const;
    // Atomic multi-path update: keys are paths relative to this reference; null removes.
    [[nodiscard]] engine::Task<void> UpdateChildren(const nlohmann::json& children) const;
    // Neither keeps anything of the value past the call (it is checked, expanded and built
    // into nodes there), so a caller may keep one value and change it for each write.
    [[nodiscard]] engine::Task<void> RemoveValue() const;
    // Applies `function` to the current value atomically at the server. The function also runs
    // once on this world's local view, so its result shows at once; it must depend only on its
    // argument.
    [[nodiscard]] engine::Task<TransactionResult> RunTransaction(TransactionFunction function) const;

    // The current value once (existing or not), then one event per change in the subtree.
    [[nodiscard]] ListenerRegistration AddValueListener(ValueListener listener) const;
    // Each current child once as Added, then Added, Changed and Removed as children change.
    [[nodiscard]] ListenerRegistration AddChildListener(ChildListener listener) const;

private:
    friend class ClientCore;
    friend class DatabaseClient;
    Reference(std::weak_ptr<ClientCore> core, Location location) : core(std::move(core)), location(std::move(location)) {}

    std::weak_ptr<ClientCore> core;
    Location location;
};

}  // namespace platform::database
