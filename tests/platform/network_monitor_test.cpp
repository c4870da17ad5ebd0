/*
 * Checks that a world's network monitor starts online and that switching it offline leaves another
 * world's monitor online.
 */
#include "platform/network_monitor.h"

#include <gtest/gtest.h>

#include "engine/service.h"
#include "engine/world.h"

TEST(NetworkMonitor, OnlineUntilSwitchedOfflinePerWorld) {
    engine::World first;
    engine::World second;
    {
        engine::WorldScope scope(first);
        // Find only looks, so it returns null until Current() has made the monitor.
        EXPECT_EQ(engine::Service<platform::NetworkMonitor>::Find(), nullptr);
        EXPECT_TRUE(platform::NetworkMonitor::Current().IsInternetAvailable());
        platform::NetworkMonitor::Current().SetOffline(true);
        EXPECT_FALSE(engine::Service<platform::NetworkMonitor>::Find()->IsInternetAvailable());
    }
    engine::WorldScope scope(second);
    EXPECT_TRUE(platform::NetworkMonitor::Current().IsInternetAvailable());
}
