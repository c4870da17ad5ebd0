// Subtree-wide interaction, hit and alpha settings.
#include "engine/ui/canvas_group.h"

#include "engine/game_object.h"
#include "engine/mathf.h"

namespace engine::ui {

namespace {
// Calls visit(group) for each enabled group on and above the object, until one ignores its
// parents or visit returns false.
template <typename F>
void WalkGroups(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            if (g->ignoreParentGroups()) return;
        }
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float value) { alpha_ = value != value ? 0.0f : Mathf::Clamp01(value); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    WalkGroups(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts(); });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

}  // namespace engine::ui
