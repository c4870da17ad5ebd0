// The per-world canvas update: watched canvases and groups, marked layouts and their rebuild.
#include "engine/ui/canvas_update_registry.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/object_store.h"
#include "engine/scratch_vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine::ui {

namespace {

using detail::MayPlay;
using engine::detail::kLayoutController;
using engine::detail::kLayoutSelfController;
using engine::detail::kOwnLayoutInputs;

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
    return depth;
}

bool HasActiveGroup(const RectTransform& rect) {
    const GameObject& object = rect.gameObject();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        if (MayPlay(c, kLayoutController) && As<ILayoutGroup>(c) != nullptr && c.isActiveAndEnabled()) return true;
    }
    return false;
}

bool IsSelfController(Component& c) {
    return MayPlay(c, kLayoutSelfController) && As<ILayoutSelfController>(c) != nullptr;
}

// The active objects of a subtree being rebuilt, parents first, with their layout parts: each
// node's elements are a run of the shared list, its controllers (self controllers first) the
// next run of the controllers.
struct Node {
    RectTransform* rect;
    const Canvas* canvas;  // the object's own, if any
    int parent;  // index of the parent's node, -1 for the subtree's root
    std::uint32_t elementsBegin, elementsEnd;
};
struct LayoutTree {
    std::vector<Node> nodes;
    std::vector<ILayoutElement*> elements;
    // Parents first, as the controller passes call them (the walk gathers them in that order).
    std::vector<ILayoutController*> controllers;
    // The elements in the order the input passes call them: children first, each object's in
    // component order.
    std::vector<ILayoutElement*> inputOrder;
    std::vector<Rect> rects;       // each node's placed rectangle
    std::vector<char> hasRect;     // whether it has one
    void clear() {
        nodes.clear();
        elements.clear();
        controllers.clear();
        inputOrder.clear();
        rects.clear();
        hasRect.clear();
    }
};

void Collect(GameObject& object, int parent, LayoutTree& out) {
    if (!object.activeInHierarchy() || object.IsBeingDestroyed()) return;
    Node node{nullptr, nullptr, parent, 0, 0};
    node.elementsBegin = static_cast<std::uint32_t>(out.elements.size());
    bool groups = false;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        // The first of each, enabled or not, as GetComponent finds them.
        if (node.rect == nullptr) node.rect = As<RectTransform>(c);
        if (node.canvas == nullptr) node.canvas = As<Canvas>(c);
        if (!c.enabled()) continue;  // the object is active: checked above
        // What a class is known not to be needs no look-up; an element whose layout-input calls
        // are both the empty defaults has nothing to do in the input passes.
        if (MayPlay(c, kOwnLayoutInputs)) {
            if (auto* e = As<ILayoutElement>(c)) out.elements.push_back(e);
        }
        if (!MayPlay(c, kLayoutController)) continue;
        if (auto* l = As<ILayoutController>(c)) {
            if (IsSelfController(c)) {
                out.controllers.push_back(l);
            } else {
                groups = true;
            }
        }
    }
    for (std::size_t i = 0; groups && i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        if (!c.enabled() || !MayPlay(c, kLayoutController)) continue;
        auto* l = As<ILayoutController>(c);
        if (l != nullptr && !IsSelfController(c)) out.controllers.push_back(l);
    }
    node.elementsEnd = static_cast<std::uint32_t>(out.elements.size());
    const int index = static_cast<int>(out.nodes.size());
    out.nodes.push_back(node);
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i).gameObject(), index, out);
}

// The subtree under `root` into `out`, replacing what it held.
void Gather(RectTransform& root, LayoutTree& out) {
    out.clear();
    Collect(root.gameObject(), -1, out);
    for (auto it = out.nodes.rbegin(); it != out.nodes.rend(); ++it) {
        out.inputOrder.insert(out.inputOrder.end(), out.elements.begin() + it->elementsBegin,
                              out.elements.begin() + it->elementsEnd);
    }
}

}  // namespace

CanvasUpdateRegistry& CanvasUpdateRegistry::Of(World& world) {
    if (CanvasUpdateRegistry* found = world.registry().Find<CanvasUpdateRegistry>()) return *found;
    return world.registry().Emplace<CanvasUpdateRegistry>(world);
}

// The trees gathered by outermost rebuilds, by root, each with the hierarchy version it was
// gathered at: a rebuild of the same root reuses its tree while nothing it read has changed.
// A few roots are kept (a screen rebuilds a handful), the one used longest ago making room.
struct CanvasUpdateRegistry::Buffers {
    struct Kept {
        ObjectId root;
        std::uint64_t version = 0;
        std::uint64_t lastUse = 0;
        bool valid = false;
        LayoutTree tree;
    };
    static constexpr std::size_t kKeptRoots = 4;
    Kept kept[kKeptRoots];
    std::uint64_t uses = 0;

    LayoutTree& TreeOf(RectTransform& root) {
        const std::uint64_t version = root.world().objects().hierarchyVersion();
        const ObjectId id = root.instanceId();
        Kept* slot = nullptr;
        for (Kept& k : kept) {
            if (k.valid && k.root == id) {
                slot = &k;
                break;
            }
        }
        if (slot == nullptr) {
            slot = &kept[0];
            for (Kept& k : kept) {
                if (!k.valid || k.lastUse < slot->lastUse) slot = &k;
                if (!k.valid) break;
            }
        }
        slot->lastUse = ++uses;
        if (slot->valid && slot->root == id && slot->version == version) return slot->tree;
        slot->root = id;
        slot->version = version;
        slot->valid = true;
        Gather(root, slot->tree);
        return slot->tree;
    }
};

CanvasUpdateRegistry::CanvasUpdateRegistry(World& world)
    : world_(world), buffers_(std::make_unique<Buffers>()), pass_(world.AddAnimationPass([this] { PerformUpdate(); })) {}

CanvasUpdateRegistry::~CanvasUpdateRegistry() {
    for (const Ref<RectTransform>& r : pending_) {
        if (RectTransform* rect = r.Get()) rect->layoutMarked_ = false;
    }
}

void CanvasUpdateRegistry::MarkLayoutRoot(RectTransform& root) {
    if (rebuilding_ > 0 || root.layoutMarked_) return;
    root.layoutMarked_ = true;
    pending_.emplace_back(&root);
}

void CanvasUpdateRegistry::MarkCanvas(Canvas& canvas) {
    if (RectTransform* rt = canvas.GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void CanvasUpdateRegistry::AddCanvas(Canvas& canvas) {
    for (const WatchedCanvas& w : canvases_) {
        if (w.canvas.Get() == &canvas) return;
    }
    canvases_.push_back({Ref<Canvas>(&canvas), canvas.rectTransform().rect().size()});
    MarkCanvas(canvas);
}

void CanvasUpdateRegistry::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const WatchedCanvas& w) { return w.canvas.Get() == &canvas || !w.canvas; });
}

std::vector<Canvas*> CanvasUpdateRegistry::Canvases() const {
    std::vector<Canvas*> live;
    for (const WatchedCanvas& w : canvases_) {
        if (Canvas* c = w.canvas.Get(); c != nullptr && !c->IsBeingDestroyed()) live.push_back(c);
    }
    return live;
}

void CanvasUpdateRegistry::AddGroup(LayoutGroup& group) {
    if (std::find(groups_.begin(), groups_.end(), &group) == groups_.end()) groups_.emplace_back(&group);
}

void CanvasUpdateRegistry::RemoveGroup(LayoutGroup& group) {
    std::erase_if(groups_, [&](const Ref<LayoutGroup>& g) { return g.Get() == &group || !g; });
}

void CanvasUpdateRegistry::PerformUpdate() {
    if (updating_ || rebuilding_ > 0) return;
    updating_ = true;
    for (WatchedCanvas& w : canvases_) {
        Canvas* canvas = w.canvas.Get();
        if (canvas == nullptr) continue;
        const Vector2 size = canvas->rectTransform().rect().size();
        if (size != w.size) {
            w.size = size;
            MarkCanvas(*canvas);
        }
    }
    for (const Ref<LayoutGroup>& g : groups_) {
        LayoutGroup* group = g.Get();
        if (group != nullptr && group->TakeChildrenChanged()) LayoutRebuilder::MarkLayoutForRebuild(group->rectTransform());
    }

    // Swapped with a spare, so the pending list keeps room for the next frame's marks.
    ScratchVector<Ref<RectTransform>> roots;
    roots->swap(pending_);
    for (const Ref<RectTransform>& r : *roots) {
        if (RectTransform* rect = r.Get()) rect->layoutMarked_ = false;
    }
    // Shallowest first, in marking order at one depth: the place in the list breaks ties, so the
    // sort needs no buffer of its own (a stable sort takes one).
    struct Live {
        int depth;
        std::size_t order;
        RectTransform* rect;
    };
    ScratchVector<Live> live;
    for (const Ref<RectTransform>& r : *roots) {
        RectTransform* rect = r.Get();
        if (rect != nullptr && rect->gameObject().activeInHierarchy() && !rect->IsBeingDestroyed()) {
            live->push_back({Depth(rect->gameObject().transform()), live->size(), rect});
        }
    }
    std::sort(live->begin(), live->end(),
              [](const Live& a, const Live& b) { return a.depth != b.depth ? a.depth < b.depth : a.order < b.order; });
    // The roots rebuilt so far: a frame marks a few.
    ScratchVector<const Transform*> done;
    for (const auto& [depth, order, rect] : *live) {
        bool covered = false;
        for (const Transform* t = &rect->gameObject().transform(); t != nullptr && !covered; t = t->parent()) {
            covered = std::find(done->begin(), done->end(), t) != done->end();
        }
        if (covered) continue;
        Rebuild(*rect);
        done->push_back(&rect->gameObject().transform());
    }
    updating_ = false;
}

void CanvasUpdateRegistry::Rebuild(RectTransform& root) {
    ++rebuilding_;
    root.SyncTransform();
    LayoutTree own;
    if (rebuilding_ > 1) Gather(root, own);
    LayoutTree& tree = rebuilding_ == 1 ? buffers_->TreeOf(root) : own;
    std::vector<Node>& nodes = tree.nodes;
    for (ILayoutElement* e : tree.inputOrder) e->CalculateLayoutInputHorizontal();
    for (ILayoutController* c : tree.controllers) c->SetLayoutHorizontal();
    for (ILayoutElement* e : tree.inputOrder) e->CalculateLayoutInputVertical();
    for (ILayoutController* c : tree.controllers) c->SetLayoutVertical();
    // Placement into the Transforms, parents first, each rectangle computed once.
    std::vector<Rect>& rects = tree.rects;
    std::vector<char>& hasRect = tree.hasRect;
    rects.resize(nodes.size());
    hasRect.assign(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.rect == nullptr) continue;
        if (n.parent >= 0 && hasRect[static_cast<std::size_t>(n.parent)]) {
            const Rect& parent = rects[static_cast<std::size_t>(n.parent)];
            rects[i] = n.canvas == nullptr ? n.rect->SyncInParent(parent) : n.rect->SyncSelf(&parent, n.canvas);
        } else {
            rects[i] = n.rect->SyncSelf();
        }
        hasRect[i] = 1;
    }
    --rebuilding_;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    CanvasUpdateRegistry& registry = CanvasUpdateRegistry::Of(rect.world());
    if (registry.rebuilding()) return;
    RectTransform* root = &rect;
    for (RectTransform* p = rect.parentRect(); p != nullptr && HasActiveGroup(*p); p = p->parentRect()) root = p;
    registry.MarkLayoutRoot(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    CanvasUpdateRegistry::Of(rect.world()).Rebuild(rect);
}

}  // namespace engine::ui
