// The layout protocol. An element reports its sizes on each axis (ILayoutElement): the least it
// can take, the size it prefers and its share of spare space (flexible; 0 takes none). A
// controller (ILayoutController) then sets sizes and places: a group places its children
// (ILayoutGroup), a self controller sizes its own element (ILayoutSelfController).
//
// A rebuild (LayoutRebuilder) runs over one subtree of active objects: the horizontal sizes
// children first, then the horizontal placement parents first, then the same vertically, so a
// text's height can follow the width its group gave it. On one object self controllers run
// before groups. Only enabled components on active objects take part.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/component.h"

namespace engine::ui {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A negative value means "no say": another element of the object (or the default, 0) decides.
    [[nodiscard]] virtual float minWidth() const = 0;
    [[nodiscard]] virtual float preferredWidth() const = 0;
    [[nodiscard]] virtual float flexibleWidth() const = 0;
    [[nodiscard]] virtual float minHeight() const = 0;
    [[nodiscard]] virtual float preferredHeight() const = 0;
    [[nodiscard]] virtual float flexibleHeight() const = 0;
    // Among the elements of one object the highest priority that has a say decides; on a tie
    // the largest value.
    [[nodiscard]] virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};
class ILayoutSelfController : public ILayoutController {};

// An element that its parent's group leaves alone when it says so.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    [[nodiscard]] virtual bool ignoreLayout() const = 0;
};

// The sizes of an element as its layout elements decide them (axis 0 width, 1 height).
struct LayoutUtility {
    [[nodiscard]] static float GetMinSize(const RectTransform& rect, int axis);
    // Never below the minimum.
    [[nodiscard]] static float GetPreferredSize(const RectTransform& rect, int axis);
    [[nodiscard]] static float GetFlexibleSize(const RectTransform& rect, int axis);
    [[nodiscard]] static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    [[nodiscard]] static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    [[nodiscard]] static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    [[nodiscard]] static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    [[nodiscard]] static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    [[nodiscard]] static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
    // True when an enabled ILayoutIgnorer of the element asks to be left out.
    [[nodiscard]] static bool IsIgnored(const RectTransform& rect);
};

namespace detail {
// Whether T keeps both of ILayoutElement's empty layout-input calls: true only when each name
// finds ILayoutElement's own member from T (a class that declares either on the way, even
// privately, has its own).
template <typename T>
constexpr bool KeepsDefaultLayoutInputs() {
    if constexpr (requires { &T::CalculateLayoutInputHorizontal; }) {
        if constexpr (requires { &T::CalculateLayoutInputVertical; }) {
            return std::is_same_v<decltype(&T::CalculateLayoutInputHorizontal), void (ILayoutElement::*)()> &&
                   std::is_same_v<decltype(&T::CalculateLayoutInputVertical), void (ILayoutElement::*)()>;
        }
    }
    return false;
}

// Whether `c` may play the layout role `fact` (a ClassFact bit): one of a class whose facts are
// not known may play any, so only a look-up tells.
inline bool MayPlay(const Component& c, std::uint8_t fact) {
    const std::uint8_t facts = c.classFacts();
    return (facts & engine::detail::kClassKnown) == 0 || (facts & fact) != 0;
}

template <typename T>
constexpr std::uint8_t LayoutFactsOf() {
    using namespace engine::detail;
    std::uint8_t facts = kClassKnown;
    if constexpr (std::is_base_of_v<ILayoutElement, T>) {
        facts |= kLayoutElement;
        if (!KeepsDefaultLayoutInputs<T>()) facts |= kOwnLayoutInputs;
    }
    if constexpr (std::is_base_of_v<ILayoutController, T>) facts |= kLayoutController;
    if constexpr (std::is_base_of_v<ILayoutSelfController, T>) facts |= kLayoutSelfController;
    if constexpr (std::is_base_of_v<ILayoutIgnorer, T>) facts |= kLayoutIgnorer;
    return facts;
}
}  // namespace detail

}  // namespace engine::ui

namespace engine::detail {
// The layout roles of the classes that implement a layout interface.
template <typename T>
    requires(std::is_base_of_v<ui::ILayoutElement, T> || std::is_base_of_v<ui::ILayoutController, T> ||
             std::is_base_of_v<ui::ILayoutIgnorer, T>)
struct ClassFacts<T> {
    static constexpr std::uint8_t value = ui::detail::LayoutFactsOf<T>();
};
}  // namespace engine::detail
