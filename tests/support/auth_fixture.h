// A backend for sign-in tests: a manual backend clock, an authentication server in memory, a
// data directory, and worlds stepped by hand.
#pragma once

#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/task.h"
#include "engine/world.h"
#include "platform/auth/auth_server.h"
#include "support/temp_dir.h"

namespace testing_support {

class AuthBackend {
public:
    engine::ManualUtcClock clock;
    platform::AuthServer server{clock};
    TempDir dataDir;

    // A world on the backend clock with manual time.
    std::unique_ptr<engine::World> NewWorld(std::string name = "client") {
        engine::WorldOptions options;
        options.backendClock = &clock;
        options.manualTime = true;
        options.name = std::move(name);
        return std::make_unique<engine::World>(options);
    }

    // A provider ID token for `subject` (what the device sign-in hands out).
    std::string ProviderToken(const std::string& subject, const std::string& email = "alice@local",
                              const std::string& name = "Alice") {
        return server.IssueProviderToken({platform::IdentityProvider::Google, subject, email, name}).value().idToken;
    }
};

// Steps `world` until `task` completes, at most `maxFrames` frames; true when it completed.
template <typename T>
bool StepUntilDone(engine::World& world, const engine::Task<T>& task, int maxFrames = 10) {
    for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) world.Step(0.02f);
    return task.IsCompleted();
}

}  // namespace testing_support
