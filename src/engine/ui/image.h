// Image: a sprite (by its content id; empty is none) tinted by the colour. A filled image shows
// the part `fillAmount` (0..1) of its sprite: progress circles, health and mana bars.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine::ui {

class Image final : public Graphic, public ILayoutElement {
public:
    enum class Type : std::uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

    Image() = default;

    [[nodiscard]] const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string spriteId) { sprite_ = std::move(spriteId); }
    [[nodiscard]] Type type() const { return type_; }
    void SetType(Type value) { type_ = value; }
    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float value);

    // Sprites carry no size here: an image asks for none.
    [[nodiscard]] float minWidth() const override { return 0.0f; }
    [[nodiscard]] float preferredWidth() const override { return 0.0f; }
    [[nodiscard]] float flexibleWidth() const override { return -1.0f; }
    [[nodiscard]] float minHeight() const override { return 0.0f; }
    [[nodiscard]] float preferredHeight() const override { return 0.0f; }
    [[nodiscard]] float flexibleHeight() const override { return -1.0f; }

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
