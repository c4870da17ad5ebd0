// The floating-number display: the short-lived numbers and texts that rise over units in combat.
// The game spawns a number template at a world position with a number or a text and may recolour
// what it spawned; the front end draws each for its template's lifetime. Headless there is
// nothing to draw, so the display keeps what it showed (the newest kKept), which tests and the
// headless program read back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/kept_ring.h"
#include "engine/vector3.h"

namespace engine {
class World;
}

namespace platform {

// A kind of floating number as the content authors it.
struct FloatingNumberTemplate {
    std::string name;
    engine::Color color = engine::Color::white();
    float fontSize = 36.0f;
    float lifetime = 1.0f;  // seconds it stays up
};
using FloatingNumberTemplateRef = std::shared_ptr<const FloatingNumberTemplate>;

// One spawned number or text.
class FloatingNumber {
public:
    FloatingNumber(std::int64_t id, FloatingNumberTemplateRef prefab, engine::Vector3 position,
                   std::optional<int> number, std::string text, double spawnedAt);

    [[nodiscard]] std::int64_t id() const { return id_; }
    [[nodiscard]] const FloatingNumberTemplate& prefab() const { return *prefab_; }
    [[nodiscard]] const engine::Vector3& position() const { return position_; }
    // The number it shows, or none for a text.
    [[nodiscard]] const std::optional<int>& number() const { return number_; }
    // What it shows: the number in decimal, or the text.
    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] const engine::Color& color() const { return color_; }
    // Recolours it; until then it has its template's colour.
    void SetColor(const engine::Color& color) { color_ = color; }
    [[nodiscard]] double spawnedAt() const { return spawnedAt_; }
    [[nodiscard]] bool IsShownAt(double time) const;

private:
    std::int64_t id_;
    FloatingNumberTemplateRef prefab_;
    engine::Vector3 position_;
    std::optional<int> number_;
    std::string text_;
    engine::Color color_;
    double spawnedAt_;
};
using FloatingNumberRef = std::shared_ptr<FloatingNumber>;

class FloatingNumberDisplay {
public:
    static constexpr std::size_t kKept = 1000;

    // The display of the current world (created on first use). REQUIRES: a world is current.
    static FloatingNumberDisplay& Current();
    static FloatingNumberDisplay& Of(engine::World& world);
    explicit FloatingNumberDisplay(engine::World& world);

    // Shows the template at the position; null without a template.
    FloatingNumberRef Spawn(const FloatingNumberTemplateRef& prefab, const engine::Vector3& position, int number);
    FloatingNumberRef Spawn(const FloatingNumberTemplateRef& prefab, const engine::Vector3& position,
                            std::string_view text);

    // Everything shown, oldest first (the newest kKept).
    [[nodiscard]] const engine::KeptRing<FloatingNumberRef>& shown() const { return shown_; }
    // What is up at the world's current game time.
    [[nodiscard]] std::vector<FloatingNumberRef> Visible() const;
    [[nodiscard]] std::int64_t spawnCount() const { return nextId_; }
    void Clear() { shown_.Clear(); }

private:
    FloatingNumberRef Add(const FloatingNumberTemplateRef& prefab, const engine::Vector3& position,
                          std::optional<int> number, std::string text);

    engine::World& world_;
    // Every slot holds a number from the start; one no one else holds any more is overwritten in
    // place by the next number shown.
    engine::KeptRing<FloatingNumberRef> shown_{kKept};
    std::int64_t nextId_ = 0;
};

// The content's number templates by name, shared by every world.
class FloatingNumberTemplates {
public:
    static FloatingNumberTemplates& Of(engine::World& world);
    void Add(FloatingNumberTemplateRef prefab);
    [[nodiscard]] FloatingNumberTemplateRef Find(std::string_view name) const;

private:
    std::map<std::string, FloatingNumberTemplateRef, std::less<>> templates_;
};

}  // namespace platform
