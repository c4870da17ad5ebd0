// The turning sky.
#include "startup/rotate_sky.h"

#include "engine/time.h"
#include "engine/world.h"

namespace game {

float Material::GetFloat(std::string_view property, float defaultValue) const {
    auto it = floats.find(property);
    // The default is for a property never set; a stored 0 comes back as 0.
    return it == floats.end() ? defaultValue : it->second;
}

RenderSettings& RenderSettings::Current() { return engine::World::Current().registry().GetOrCreate<RenderSettings>(); }

void RotateSky::Update() {
    const std::shared_ptr<Material>& sky = RenderSettings::Current().skybox;
    // Computed from total time, not added per frame, so frame rate causes no drift: at speed 2, 90
    // seconds give 180.
    if (sky) sky->SetFloat(kRotationProperty, engine::Time::time() * rotateSpeed);
}

}  // namespace game
