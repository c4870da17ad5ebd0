// Layout sizes of an element, decided among its layout components.
#include "engine/ui/layout.h"

#include <limits>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// Answers what size an object has on an axis by asking its enabled layout components and letting
// one value win. Decide does the walk, and the size queries of LayoutUtility differ only in the
// getter they hand it. Negative answers are passed over before priorities are compared, so a
// component without a say never blocks a lower one. If none has a say the result is 0.
template <typename Getter>
float Decide(const RectTransform& rect, Getter get) {
    const GameObject& object = rect.gameObject();
    float best = 0.0f;
    int bestPriority = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        // A cheap test of the class facts before the cast; classes with unknown facts pass and are
        // settled by the cast.
        if (!detail::MayPlay(c, engine::detail::kLayoutElement)) continue;
        auto* element = As<ILayoutElement>(c);
        if (element == nullptr || !c.isActiveAndEnabled()) continue;
        const float value = get(*element);
        if (value < 0.0f) continue;
        const int priority = element->layoutPriority();
        // 80 at priority 0 against 50 at priority 1 gives 50, in either order; 30 and 50 at the
        // same priority give 50.
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Decide(rect, [](const ILayoutElement& e) { return e.minWidth(); })
                     : Decide(rect, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred = axis == 0 ? Decide(rect, [](const ILayoutElement& e) { return e.preferredWidth(); })
                                      : Decide(rect, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // The two sizes may come from different components: a minimum of 120 with a preferred 80 gives
    // 120.
    const float min = GetMinSize(rect, axis);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Decide(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : Decide(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::IsIgnored(const RectTransform& rect) {
    const GameObject& object = rect.gameObject();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        if (!detail::MayPlay(c, engine::detail::kLayoutIgnorer)) continue;
        auto* ignorer = As<ILayoutIgnorer>(c);
        // One enabled component that asks is enough; priorities play no part here.
        if (ignorer != nullptr && c.isActiveAndEnabled() && ignorer->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace engine::ui
