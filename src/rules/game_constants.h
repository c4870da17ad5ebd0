// Game-wide named values: the starting record of a new account, roster and inventory limits,
// the hero enhancement range and the lower bounds of the currencies. Every manager, the record
// reader and the new-account factory take these values from here.
#pragma once

#include <cstdint>

namespace game {

struct GameConstants {
    struct LevelConstants {
        static constexpr int STARTING_LEVEL = 1;
        static constexpr int MAX_LEVEL = 100;
        static constexpr std::int64_t STARTING_EXP = 0;
    };
    struct Resources {
        static constexpr std::int64_t STARTING_GOLD = 1000;
        static constexpr int STARTING_CASH = 0;
        static constexpr std::int64_t STARTING_TOTAL_CASH_CONSUMED = 0;
    };
    struct Hero {
        static constexpr int DEFAULT_HERO_ID = 1;  // the hero every new user owns
        static constexpr int MIN_HERO_COUNT = 1;
        static constexpr int DEFAULT_MAX_HERO_COUNT = 3;  // roster slots of a new user
        static constexpr int MAX_POSSIBLE_HERO_COUNT = 100;
        static constexpr int MIN_ENHANCE_LEVEL = 0;
        static constexpr int MAX_ENHANCE_LEVEL = 10;
    };
    struct FieldConstants {
        static constexpr int DEFAULT_FIELD_ID = 1;
    };
    struct InventoryConstants {
        // Item slots of a new user, of an inventory without a stored size, and the count from
        // which expansion is priced.
        static constexpr int DEFAULT_INVENTORY_SIZE = 5;
        static constexpr int MAX_INVENTORY_SIZE = 100;  // most slots reachable by expansion
    };
    struct MinimumValues {
        static constexpr std::int64_t MIN_GOLD = 0;
        static constexpr int MIN_CASH = 0;
        static constexpr std::int64_t MIN_EXP = 0;
    };
};

}  // namespace game
