// What the user-data hub and the inventory read of the hero roster manager: the current hero,
// its index, a roster entry and its combat power. The roster manager implements it.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

struct HeroData;

class IHeroRoster {
public:
    // Null when the roster is empty; else the hero at the last used index, or the first hero
    // when that index is outside the roster.
    [[nodiscard]] virtual std::shared_ptr<HeroData> CurrentHero() const = 0;
    // The hero at `index`, or null outside the roster.
    [[nodiscard]] virtual std::shared_ptr<HeroData> HeroAt(int index) const = 0;
    // The record's last used hero index; 0 without a record.
    [[nodiscard]] virtual std::int32_t LastUsedHeroIndex() const = 0;
    // The combat power of the hero at `heroIndex` (passed on unchecked).
    [[nodiscard]] virtual std::int32_t CalculateHeroCombatPower(std::int32_t heroIndex) const = 0;

protected:
    ~IHeroRoster() = default;
};

// What the hub and the login record call of the offline reward manager.
class IOfflineReward {
public:
    // Writes the player's activity time now (immediately).
    virtual void UpdateLastOnlineTime() = 0;

protected:
    ~IOfflineReward() = default;
};

}  // namespace game
