// Reading the reference vectors of tests/data/rules/: one {"op", "in", "out"} row a line, enums
// by name (a bare integer for a value outside the enumeration), floats as the exact float32
// values, scripted draws in in.draws. Each test binary runs the operations it owns through
// RunReferenceRows with its own table of handlers.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/random.h"
#include "rules/enum_names.h"
#include "rules/equipment_special_stats.h"
#include "rules/item_data.h"
#include "rules/stats.h"
#include "rules/unit_stats.h"

namespace testing_support {

using nlohmann::json;

template <typename E>
E EnumOf(const json& j) {
    if (j.is_number_integer()) return static_cast<E>(j.get<int>());
    const auto parsed = game::ParseEnum<E>(j.get<std::string>());
    if (!parsed) throw std::runtime_error("unknown enum name " + j.dump());
    return *parsed;
}

inline float F(const json& j) { return static_cast<float>(j.get<double>()); }

// Sets `field` from `key` when the row gives it (floats as exact float32 values).
template <typename T>
void ReadIf(const json& j, const char* key, T& field) {
    if (!j.contains(key)) return;
    if constexpr (std::is_same_v<T, float>) {
        field = F(j[key]);
    } else {
        field = j[key].template get<T>();
    }
}

game::Stats StatsOf(const json& j);
std::vector<int> IntsOf(const json& j);

// Sets the fields the row gives; the others keep their values.
void ReadUnitStats(const json& j, game::UnitStats& s);
game::UnitStats UnitStatsOf(const json& j);
// Every field of `actual` against the row's (fields the row leaves out: a new record's).
void ExpectUnitStats(const json& expected, const game::UnitStats& actual);

game::EquipmentSpecialStats SpecialStatsOf(const json& j);
// A catalogue item with the fields the row gives.
game::ItemData ItemOf(const json& j);

// Every operation reads its inputs, draws only from `random`, and checks `out`.
using RowHandler = std::function<void(const json& in, const json& out, engine::Random& random)>;

// Runs every row of `files` (names under `directory`) whose op has a handler, each with a fresh
// generator scripted with the row's draws, and checks that each row consumed exactly its draws
// and that every handler found rows. Rows of other operations are skipped (their owners run them).
void RunReferenceRows(const std::string& directory, const std::vector<std::string>& files,
                      const std::map<std::string, RowHandler>& handlers);

}  // namespace testing_support
