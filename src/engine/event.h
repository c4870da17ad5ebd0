// Synchronous multicast events with RAII subscriptions.
//
// Rules a handler may rely on:
//  - Raise calls every handler synchronously, in subscription order.
//  - A handler unsubscribed during a raise (by itself or by an earlier handler) is not called
//    again in that raise; its captures may already be gone.
//  - A handler subscribed during a raise is first called by the next raise.
//  - The event may be destroyed by one of its own handlers; the raise then stops quietly.
//  - A Subscription that outlives its event is harmless: unsubscribing does nothing.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SlotBase {
    bool alive = true;
};
struct EventCore {
    std::vector<std::shared_ptr<SlotBase>> slots;
    int raising = 0;
    bool dirty = false;
    bool destroyed = false;  // the owning event is gone; a raise in progress stops

    void Compact() {
        if (raising > 0 || !dirty) return;
        std::erase_if(slots, [](const std::shared_ptr<SlotBase>& s) { return !s->alive; });
        dirty = false;
    }
};
}  // namespace detail

// Move-only handle to one subscription; unsubscribes when destroyed.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : core(std::move(other.core)), slot(std::move(other.slot)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            core = std::move(other.core);
            slot = std::move(other.slot);
        }
        return *this;
    }
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (auto s = slot.lock()) {
            s->alive = false;
            if (auto c = core.lock()) {
                c->dirty = true;
                c->Compact();
            }
        }
        slot.reset();
        core.reset();
    }
    [[nodiscard]] bool Active() const {
        auto s = slot.lock();
        return s && s->alive && !core.expired();
    }

private:
    template <typename...>
    friend class Listenable;
    Subscription(std::weak_ptr<detail::EventCore> c, std::weak_ptr<detail::SlotBase> s)
        : core(std::move(c)), slot(std::move(s)) {}

    std::weak_ptr<detail::EventCore> core;
    std::weak_ptr<detail::SlotBase> slot;
};

// The subscribe-only view of an event: what an owner hands out so only it can raise.
template <typename... Args>
class Listenable {
public:
    using Handler = std::function<void(Args...)>;

    Listenable() : core(std::make_shared<detail::EventCore>()) {}
    Listenable(const Listenable&) = delete;
    Listenable& operator=(const Listenable&) = delete;
    ~Listenable() {
        core->destroyed = true;
        for (auto& s : core->slots) s->alive = false;
    }

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        core->Compact();
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        core->slots.push_back(slot);
        return Subscription(core, slot);
    }

    [[nodiscard]] std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (const auto& s : core->slots) n += s->alive ? 1 : 0;
        return n;
    }

protected:
    struct Slot : detail::SlotBase {
        Handler handler;
    };
    std::shared_ptr<detail::EventCore> core;
};

template <typename... Args>
class Event : public Listenable<Args...> {
    using Base = Listenable<Args...>;

public:
    Event() = default;

    // Handlers get the arguments as lvalues; a handler may re-enter Raise.
    void Raise(Args... args) {
        // Hold the core so a handler that destroys this event cannot free it mid-pass.
        std::shared_ptr<detail::EventCore> hold = this->core;
        const std::size_t count = hold->slots.size();
        // Ends the raise even when a handler throws, so later unsubscriptions still compact.
        struct Raising {
            detail::EventCore& core;
            explicit Raising(detail::EventCore& c) : core(c) { ++core.raising; }
            ~Raising() {
                --core.raising;
                core.Compact();
            }
            Raising(const Raising&) = delete;
            Raising& operator=(const Raising&) = delete;
        } raising(*hold);
        for (std::size_t i = 0; i < count && i < hold->slots.size() && !hold->destroyed; ++i) {
            std::shared_ptr<detail::SlotBase> slot = hold->slots[i];
            if (!slot->alive) continue;
            static_cast<typename Base::Slot&>(*slot).handler(args...);
        }
    }

    // Drops every handler; their subscriptions become inactive.
    void Clear() {
        for (auto& s : this->core->slots) s->alive = false;
        this->core->dirty = true;
        this->core->Compact();
    }

    Base& Listen() { return *this; }
};

}  // namespace engine
