// The template readers of the engine's own components: Animator ("controller": a controller of
// the world's AnimatorControllerLibrary by name), AudioSource ("clip": a clip of the world's
// AudioLibrary by name, "output": "mixer/group"), AudioListener, ParticleSystem and Camera.
// The game's wiring registers them in every world it makes, beside the UI's.
#pragma once

namespace engine {

class World;

void RegisterEngineComponentReaders(World& world);

}  // namespace engine
