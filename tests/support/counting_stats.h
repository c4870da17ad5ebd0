// A hero stats component that counts the status controller's notifications.
#pragma once

#include "combat/hero_stats_controller.h"

namespace testing_support {

class CountingStats : public game::HeroStatsController {
public:
    int notifications = 0;
    void OnBuffStateChanged() override {
        ++notifications;
        game::HeroStatsController::OnBuffStateChanged();
    }
};

}  // namespace testing_support
