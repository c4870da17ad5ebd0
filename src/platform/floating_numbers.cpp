// The headless floating-number display.
#include "platform/floating_numbers.h"

#include "engine/world.h"

namespace platform {

// Records the numbers a world shows in a ring and tells by game time which of them are still up.
// Both Spawn overloads go through Add, which stamps an id and the world's time and fills the next
// slot; an expired number stays in the ring, and Visible filters it out. A number takes its first
// colour from prefab_, not from the moved parameter, so the template must not be null and prefab_
// must stay declared before color_.
FloatingNumber::FloatingNumber(std::int64_t id, FloatingNumberTemplateRef prefab, engine::Vector3 position,
                               std::optional<int> number, std::string text, double spawnedAt)
    : id_(id),
      prefab_(std::move(prefab)),
      position_(position),
      number_(number),
      text_(std::move(text)),
      color_(prefab_->color),
      spawnedAt_(spawnedAt) {}

// The end is exclusive: spawned at 2.0 with a lifetime of 1.0, it is up at 2.0 and gone at 3.0.
bool FloatingNumber::IsShownAt(double time) const {
    return time >= spawnedAt_ && time < spawnedAt_ + static_cast<double>(prefab_->lifetime);
}

FloatingNumberDisplay::FloatingNumberDisplay(engine::World& world) : world_(world) {
    // The placeholders need a real template because a number's constructor reads its colour.
    static const FloatingNumberTemplateRef blank = std::make_shared<const FloatingNumberTemplate>();
    shown_.MakeSlots([](FloatingNumberRef& slot) {
        slot = std::make_shared<FloatingNumber>(-1, blank, engine::Vector3(), std::nullopt, std::string(), 0.0);
    });
}

FloatingNumberDisplay& FloatingNumberDisplay::Current() { return Of(engine::World::Current()); }

FloatingNumberDisplay& FloatingNumberDisplay::Of(engine::World& world) {
    if (FloatingNumberDisplay* found = world.registry().Find<FloatingNumberDisplay>()) return *found;
    return world.registry().Emplace<FloatingNumberDisplay>(world);
}

FloatingNumberRef FloatingNumberDisplay::Add(const FloatingNumberTemplateRef& prefab, const engine::Vector3& position,
                                             std::optional<int> number, std::string text) {
    // Leaves before an id or a slot is taken, so spawnCount does not count the refused call.
    if (!prefab) return nullptr;
    FloatingNumber made(nextId_++, prefab, position, number, std::move(text), world_.time().timeAsDouble);
    FloatingNumberRef& slot = shown_.Next();
    // A count of 1 means that only the ring holds the object, so it can be overwritten unnoticed.
    // If a caller still holds it, the slot gets a new object and the caller's number stays as it
    // was. A raw pointer or reference does not protect a number this way.
    if (slot != nullptr && slot.use_count() == 1) {
        *slot = std::move(made);
    } else {
        slot = std::make_shared<FloatingNumber>(std::move(made));
    }
    return slot;
}

FloatingNumberRef FloatingNumberDisplay::Spawn(const FloatingNumberTemplateRef& prefab, const engine::Vector3& position,
                                               int number) {
    return Add(prefab, position, number, std::to_string(number));
}

FloatingNumberRef FloatingNumberDisplay::Spawn(const FloatingNumberTemplateRef& prefab, const engine::Vector3& position,
                                               std::string_view text) {
    // The text "12" is still a text: number() stays empty.
    return Add(prefab, position, std::nullopt, std::string(text));
}

std::vector<FloatingNumberRef> FloatingNumberDisplay::Visible() const {
    std::vector<FloatingNumberRef> up;
    const double now = world_.time().timeAsDouble;
    for (const FloatingNumberRef& n : shown_) {
        // The returned references count as holders, so these numbers are not overwritten while the
        // caller keeps the list.
        if (n->IsShownAt(now)) up.push_back(n);
    }
    return up;
}

FloatingNumberTemplates& FloatingNumberTemplates::Of(engine::World& world) {
    return world.registry().GetOrCreate<FloatingNumberTemplates>();
}

void FloatingNumberTemplates::Add(FloatingNumberTemplateRef prefab) {
    // A template with a known name replaces the earlier one, while numbers already spawned keep
    // theirs. std::move is only a cast here; the pointer is emptied by the assignment, after its
    // name has served as the key.
    if (prefab) templates_[prefab->name] = std::move(prefab);
}

FloatingNumberTemplateRef FloatingNumberTemplates::Find(std::string_view name) const {
    const auto it = templates_.find(name);
    // An unknown name gives null, which Spawn accepts and answers with null.
    return it != templates_.end() ? it->second : nullptr;
}

}  // namespace platform
