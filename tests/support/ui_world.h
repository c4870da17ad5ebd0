// A world made current with a screen-covering canvas ("Canvas", 1080 x 1920 at scale 1, so canvas
// units are screen pixels) and an event system: the usual ground for UI tests.
#pragma once

#include <fmt/format.h>

#include <ostream>

#include "engine/color.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_types.h"
#include "engine/vector2.h"
#include "engine/world.h"

// Readable values in test failures.
namespace engine {
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << fmt::format("{}", v); }
inline void PrintTo(const Color& c, std::ostream* os) { *os << fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a); }
}  // namespace engine
namespace engine::ui {
inline void PrintTo(const Rect& r, std::ostream* os) { *os << fmt::format("({}, {}, {} x {})", r.x, r.y, r.width, r.height); }
}  // namespace engine::ui

namespace testing_support {

struct UiWorld {
    engine::World world;
    engine::WorldScope scope{world};
    engine::GameObject& canvas = engine::ui::CreateCanvas("Canvas");
    engine::GameObject& events = engine::ui::CreateEventSystem();

    engine::Transform& root() { return canvas.transform(); }
};

}  // namespace testing_support
