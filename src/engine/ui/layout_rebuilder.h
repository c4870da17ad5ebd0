// Layout rebuilds. Changes that can move a layout (sizes, anchors, children appearing or going,
// texts) mark the topmost element of the chain of groups above them; the canvas update of each
// frame (and Canvas::ForceUpdateCanvases) rebuilds what was marked. A screen that reads
// positions right after a change calls ForceRebuildLayoutImmediate on the part it needs.
#pragma once

namespace engine::ui {

class RectTransform;

struct LayoutRebuilder {
    // Asks for a rebuild of the layout that `rect` belongs to at the next canvas update.
    // Ignored while a rebuild runs (the rebuild itself sets sizes and places).
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Rebuilds the subtree under `rect` now (its own ancestors are left as they are).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace engine::ui
