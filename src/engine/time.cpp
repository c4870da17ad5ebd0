// Time of the current world.
#include "engine/time.h"

#include "engine/world.h"

namespace engine {

// Forwards each static call to the world that is current at that moment, so nothing is stored here
// and switching worlds changes the answers.
float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
// Narrowing to float costs precision as the total grows; timeAsDouble() returns it unrounded.
float Time::time() { return static_cast<float>(World::Current().time().timeAsDouble); }
double Time::timeAsDouble() { return World::Current().time().timeAsDouble; }
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTimeAsDouble); }
double Time::unscaledTimeAsDouble() { return World::Current().time().unscaledTimeAsDouble; }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().time().realtimeSinceStartup); }
std::int64_t Time::frameCount() { return World::Current().time().frameCount; }
// Asks the world itself, not the timeScale field of its FrameTime.
float Time::timeScale() { return World::Current().timeScale(); }
void Time::SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }

}  // namespace engine
