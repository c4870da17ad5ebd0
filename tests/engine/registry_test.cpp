// A world's entries by type: replacing, removing, the newest-first teardown, and types first
// asked for on another thread or in another registry.
#include "engine/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Writes its name into `log` when destroyed; `peer` sees whether the registry still held its
// own type then.
struct Logged {
    std::vector<std::string>* log = nullptr;
    std::string name;
    engine::Registry* peer = nullptr;
    Logged(std::vector<std::string>* log, std::string name, engine::Registry* peer = nullptr)
        : log(log), name(std::move(name)), peer(peer) {}
    ~Logged() {
        if (log != nullptr) log->push_back(name);
    }
};
struct First : Logged {
    using Logged::Logged;
    ~First() {
        if (peer != nullptr && log != nullptr) log->push_back(peer->Find<First>() == nullptr ? "gone" : "still found");
    }
};
struct Second : Logged {
    using Logged::Logged;
};
struct Third : Logged {
    using Logged::Logged;
};
struct AskedOnAThread {
    int value = 7;
};

TEST(Registry, EntriesByTypeReplaceRemoveAndTearDownNewestFirst) {
    std::vector<std::string> log;
    {
        engine::Registry registry;
        EXPECT_EQ(registry.Find<First>(), nullptr);
        registry.Emplace<First>(&log, "first", &registry);
        registry.Emplace<Second>(&log, "second");
        registry.Emplace<Third>(&log, "third");
        EXPECT_EQ(registry.Find<Second>()->name, "second");

        // A replaced entry goes at once; the new one takes its type's place.
        registry.Emplace<Second>(&log, "second again");
        EXPECT_EQ(log, std::vector<std::string>{"second"});
        EXPECT_EQ(registry.Find<Second>()->name, "second again");

        registry.Remove<Third>();
        EXPECT_EQ(registry.Find<Third>(), nullptr);
        registry.Remove<Third>();  // nothing left to remove
        AskedOnAThread& made = registry.GetOrCreate<AskedOnAThread>();
        EXPECT_EQ(&made, registry.Find<AskedOnAThread>());
        EXPECT_EQ(&made, &registry.GetOrCreate<AskedOnAThread>());
        log.clear();
    }
    // Newest first, each out of the registry before it is destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"second again", "gone", "first"}));
}

TEST(Registry, ATypeFirstAskedForOnAnotherThreadIsOneEntryInEachRegistry) {
    engine::Registry mine;
    engine::Registry theirs;
    std::thread([&theirs] { theirs.Emplace<AskedOnAThread>().value = 3; }).join();
    EXPECT_EQ(mine.Find<AskedOnAThread>(), nullptr);
    ASSERT_NE(theirs.Find<AskedOnAThread>(), nullptr);
    EXPECT_EQ(theirs.Find<AskedOnAThread>()->value, 3);
    EXPECT_EQ(mine.GetOrCreate<AskedOnAThread>().value, 7);
    EXPECT_EQ(theirs.Find<AskedOnAThread>()->value, 3);
}

}  // namespace
