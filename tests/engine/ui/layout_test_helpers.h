// Reading where a layout put an element: its rectangle's top-left corner measured from the
// parent's top-left corner, x to the right and y downwards, as layouts count.
#pragma once

#include "engine/ui/rect_transform.h"

namespace ui_test {

inline engine::Vector2 OffsetFromParentTopLeft(const engine::ui::RectTransform& child) {
    const engine::ui::Rect parent = child.parentRect()->rect();
    const engine::Vector2 pivot(child.gameObject().transform().localPosition());
    const engine::ui::Rect own = child.rect();
    return {pivot.x + own.xMin() - parent.xMin(), parent.yMax() - (pivot.y + own.yMax())};
}

}  // namespace ui_test
