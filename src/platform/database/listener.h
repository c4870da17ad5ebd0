// Listener events and the handle that keeps a listener registered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/database/database_error.h"
#include "platform/database/snapshot.h"

namespace platform::database {

class ClientCore;

// A value listener's event: the node's value, or an error after which the listener is
// cancelled (it gets no further events).
struct ValueEvent {
    Snapshot snapshot;
    std::optional<DatabaseError> error;
};
using ValueListener = std::function<void(const ValueEvent&)>;

enum class ChildEventType : std::uint8_t { Added, Changed, Removed, Error };

// A child listener's event: one child added, changed or removed (its snapshot; for a removal,
// its last value), or an error (type Error) after which the listener is cancelled.
struct ChildEvent {
    ChildEventType type = ChildEventType::Added;
    Snapshot snapshot;
    std::optional<DatabaseError> error;
};
using ChildListener = std::function<void(const ChildEvent&)>;

// Keeps one listener registered; removes it when destroyed or on Remove(). Events already
// queued for it are dropped. Safe to remove from inside its own callback, and harmless after
// the client is gone.
class [[nodiscard]] ListenerRegistration {
public:
    ListenerRegistration() = default;
    ListenerRegistration(std::weak_ptr<ClientCore> core, std::uint64_t id) : core(std::move(core)), id(id) {}
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;
    ListenerRegistration(ListenerRegistration&& other) noexcept
        : core(std::move(other.core)), id(std::exchange(other.id, 0)) {}
    ListenerRegistration& operator=(ListenerRegistration&& other) noexcept {
        if (this != &other) {
            Remove();
            core = std::move(other.core);
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    ~ListenerRegistration() { Remove(); }

    void Remove();
    // Registered and not cancelled by an error.
    [[nodiscard]] bool Active() const;

private:
    std::weak_ptr<ClientCore> core;
    std::uint64_t id = 0;
};

}  // namespace platform::database
