#include "engine/event.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

TEST(Event, RaisesInSubscriptionOrderAndUnsubscribesOnDestruction) {
    engine::Event<int> e;
    std::vector<std::string> calls;
    auto a = e.Subscribe([&](int v) { calls.push_back(fmt::format("a{}", v)); });
    {
        auto b = e.Subscribe([&](int v) { calls.push_back(fmt::format("b{}", v)); });
        e.Raise(1);
    }
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
}

TEST(Event, ChangesDuringARaise) {
    engine::Event<> e;
    std::vector<std::string> calls;
    std::optional<engine::Subscription> second, late;
    auto first = e.Subscribe([&] {
        calls.push_back("first");
        second.reset();  // later handler removed mid-raise: not called in this raise
        if (!late) late = e.Subscribe([&] { calls.push_back("late"); });  // waits a raise
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Event, HandlerMayUnsubscribeItselfOrDestroyTheEvent) {
    auto e = std::make_unique<engine::Event<>>();
    int calls = 0;
    engine::Subscription self;
    self = e->Subscribe([&] {
        ++calls;
        self.Unsubscribe();
    });
    auto killer = e->Subscribe([&] { e.reset(); });
    auto after = e->Subscribe([&] { ++calls; });  // not reached: the event is gone
    e->Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(after.Active());
    after.Unsubscribe();  // harmless once the event is gone
}

TEST(Event, ClearDropsEveryHandler) {
    engine::Event<> e;
    int calls = 0;
    auto s = e.Subscribe([&] { ++calls; });
    e.Clear();
    e.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(Event, AHandlerThatThrowsEndsTheRaiseAndLaterUnsubscriptionsStillFreeTheirSlots) {
    // Reads the slot storage, which the public view does not show.
    struct Probe : engine::Event<> {
        [[nodiscard]] std::size_t Slots() const { return core->slots.size(); }
    };
    Probe e;
    int calls = 0;
    {
        auto thrower = e.Subscribe([] { throw std::runtime_error("handler failed"); });
        auto after = e.Subscribe([&] { ++calls; });
        EXPECT_THROW(e.Raise(), std::runtime_error);
        EXPECT_EQ(calls, 0);
    }
    auto kept = e.Subscribe([&] { ++calls; });
    for (int i = 0; i < 100; ++i) {
        auto passing = e.Subscribe([] {});
    }
    EXPECT_LE(e.Slots(), 2u);
    e.Raise();
    EXPECT_EQ(calls, 1);
}
