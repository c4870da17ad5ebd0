// Image state.
#include "engine/ui/image.h"

#include "engine/mathf.h"

namespace engine::ui {

// Stores the fill clamped to 0..1, with NaN taken as 0.
void Image::SetFillAmount(float value) { fillAmount_ = value != value ? 0.0f : Mathf::Clamp01(value); }

}  // namespace engine::ui
