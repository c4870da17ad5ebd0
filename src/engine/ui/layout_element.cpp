// Authored layout sizes of an element.
#include "engine/ui/layout_element.h"

#include "engine/game_object.h"
#include "engine/object_store.h"
#include "engine/world.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void LayoutElement::SetIgnoreLayout(bool value) {
    if (!ChangeValue(ignoreLayout_, value)) return;
    // Which children a group places changes: what the layout keeps of the hierarchy is stale.
    world().objects().NoteHierarchyChange();
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int value) {
    if (ChangeValue(layoutPriority_, value)) SetDirty();
}

void LayoutElement::Set(int index, float value) {
    if (values_[index] == value) return;
    values_[index] = value;
    SetDirty();
}

void LayoutElement::SetDirty() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    // Ignoring changes which children the parent's group places: rebuild from the parent.
    RectTransform* parent = rt->parentRect();
    LayoutRebuilder::MarkLayoutForRebuild(parent != nullptr ? *parent : *rt);
}

}  // namespace engine::ui
