// The UI state of one world that no single element owns: the layout roots waiting for a rebuild,
// the enabled canvases (whose screen size is watched) and layout groups (whose children are
// watched for reordering and re-parenting). It runs the canvas update once a frame, as an
// animation pass of the world (after routines, before LateUpdate). Lives in the world's registry.
#pragma once

#include <memory>
#include <vector>

#include "engine/event.h"
#include "engine/object_table.h"
#include "engine/ref.h"
#include "engine/vector2.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class LayoutGroup;
class RectTransform;

class CanvasUpdateRegistry {
public:
    static CanvasUpdateRegistry& Of(World& world);
    explicit CanvasUpdateRegistry(World& world);
    ~CanvasUpdateRegistry();
    CanvasUpdateRegistry(const CanvasUpdateRegistry&) = delete;
    CanvasUpdateRegistry& operator=(const CanvasUpdateRegistry&) = delete;

    void MarkLayoutRoot(RectTransform& root);
    void MarkCanvas(Canvas& canvas);
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddGroup(LayoutGroup& group);
    void RemoveGroup(LayoutGroup& group);

    // The enabled canvases, in the order they were enabled.
    [[nodiscard]] std::vector<Canvas*> Canvases() const;

    // Rebuilds every marked layout now. A call from inside a rebuild does nothing.
    void PerformUpdate();
    // Rebuilds one subtree now.
    void Rebuild(RectTransform& root);
    [[nodiscard]] bool rebuilding() const { return rebuilding_ > 0; }

private:
    struct WatchedCanvas {
        Ref<Canvas> canvas;
        Vector2 size;
    };

    World& world_;
    // The marked roots, each once: a root carries a flag while it is in the list.
    std::vector<Ref<RectTransform>> pending_;
    std::vector<WatchedCanvas> canvases_;
    std::vector<Ref<LayoutGroup>> groups_;
    // The lists outermost rebuilds gather their subtrees into, kept from one rebuild to the next
    // and reused while the hierarchy is unchanged (a rebuild inside one gathers its own).
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;
    int rebuilding_ = 0;
    bool updating_ = false;
    Subscription pass_;
};

}  // namespace engine::ui
