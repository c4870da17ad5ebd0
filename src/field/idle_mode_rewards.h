// The idle mode's reward counters as the field's kill reward feeds them: the gold and the items
// by rarity earned while the idle overlay is on. The screens implement it and register under
// this interface (engine::Service<IIdleModeRewards>::Register); without one the counting is
// skipped.
#pragma once

#include <cstdint>

#include "engine/service.h"
#include "rules/fwd.h"

namespace game {

class IIdleModeRewards {
public:
    [[nodiscard]] virtual bool IsIdleModeActive() const = 0;
    virtual void AddGoldReward(std::int32_t amount) = 0;
    virtual void AddItemReward(ItemRarity rarity, std::int32_t count) = 0;

    // The registered counters, or null.
    [[nodiscard]] static IIdleModeRewards* Instance() { return engine::Service<IIdleModeRewards>::Find(); }

protected:
    ~IIdleModeRewards() = default;
};

}  // namespace game
