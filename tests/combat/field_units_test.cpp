// A field's unit list visited pass by pass, the list a pass walks kept from one pass to the next.
#include "combat/field_units.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {
namespace {

struct Unit final : engine::Component {
    int id = 0;
};

struct Fixture {
    engine::World world;
    engine::WorldScope scope{world};
    FieldUnitList<Unit> list;
    std::vector<Unit*> units;

    Unit& Make(int id) {
        Unit& unit = world.objects().CreateGameObject("unit", nullptr).AddComponent<Unit>();
        unit.id = id;
        units.push_back(&unit);
        return unit;
    }
};

// What a visit does: `pass` counts from 0, `unit` is the one visited; may record more visits.
using OnVisit = std::function<void(Fixture&, int pass, Unit& unit, std::vector<int>& visited)>;

struct PassRow {
    const char* name;
    OnVisit onVisit;
    std::vector<std::vector<int>> passes;  // the ids each pass visits, in order
};

// Each row runs three passes over units 1, 2 and 3: what one pass did to its kept list never
// shows in the next, and a pass inside a pass or one that throws leaves the next pass whole.
TEST(FieldUnits, EachPassVisitsTheUnitsListedWhenItBeganThatAreStillListed) {
    const std::vector<PassRow> rows = {
        {"nothing changes", nullptr, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}},
        {"a unit removed during a pass is not visited",
         [](Fixture& f, int pass, Unit& unit, std::vector<int>&) {
             if (pass == 0 && unit.id == 1) f.list.Remove(*f.units[1]);
         },
         {{1, 3}, {1, 3}, {1, 3}}},
        {"a unit added during a pass waits for the next one",
         [](Fixture& f, int pass, Unit& unit, std::vector<int>&) {
             if (pass == 0 && unit.id == 1) f.list.Add(f.Make(4));
         },
         {{1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3, 4}}},
        {"a unit destroyed during a pass is not visited",
         [](Fixture& f, int pass, Unit& unit, std::vector<int>&) {
             if (pass == 0 && unit.id == 2) engine::DestroyImmediate(f.units[2]->gameObject());
         },
         {{1, 2}, {1, 2}, {1, 2}}},
        {"a pass inside a pass walks the list as it is then, the outer pass its own",
         [](Fixture& f, int pass, Unit& unit, std::vector<int>& visited) {
             if (pass != 1 || unit.id != 1) return;
             f.list.Remove(*f.units[2]);
             f.list.Add(f.Make(4));
             f.list.ForEach([&visited](Unit& inner) { visited.push_back(10 + inner.id); });
         },
         {{1, 2, 3}, {1, 11, 12, 14, 2}, {1, 2, 4}}},
        {"a pass that throws leaves the next one whole",
         [](Fixture&, int pass, Unit& unit, std::vector<int>&) {
             if (pass == 0 && unit.id == 2) throw std::runtime_error("visit failed");
         },
         {{1, 2}, {1, 2, 3}, {1, 2, 3}}},
    };
    for (const PassRow& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        for (int id : {1, 2, 3}) f.list.Add(f.Make(id));
        for (int pass = 0; pass < static_cast<int>(row.passes.size()); ++pass) {
            std::vector<int> visited;
            try {
                f.list.ForEach([&](Unit& unit) {
                    visited.push_back(unit.id);
                    if (row.onVisit) row.onVisit(f, pass, unit, visited);
                });
            } catch (const std::runtime_error&) {
            }
            EXPECT_EQ(visited, row.passes[static_cast<std::size_t>(pass)]) << "pass " << pass;
        }
    }
}

}  // namespace
}  // namespace game
