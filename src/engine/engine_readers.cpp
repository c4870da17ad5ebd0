// Readers of the engine's components.
#include "engine/engine_readers.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/component_readers.h"
#include "engine/particle_system.h"
#include "engine/world.h"

namespace engine {

// Registers the readers that turn authored template fields into engine components, storing them in
// the given world's ComponentReaders. Each callback gets a component that already exists and
// copies fields into it. Animator and AudioSource also resolve authored names through libraries of
// the same world, and a name that is not found ends the read through Fail.
void RegisterEngineComponentReaders(World& world) {
    ComponentReaders& readers = ComponentReaders::Of(world);
    // The callback receives only the component and its fields, so it captures the world by
    // reference; the world must outlive the registered reader.
    readers.Register<Animator>("Animator", [&world](Animator& a, const TemplateFields& f) {
        std::string name;
        f.Read("controller", name);
        // An absent key leaves name empty, so it is treated like an authored empty string and no
        // controller is set.
        if (name.empty()) return;
        AnimatorControllerRef controller = AnimatorControllerLibrary::Of(world).Find(name);
        if (!controller) f.Fail("controller", fmt::format("no animator controller is named \"{}\"", name));
        a.SetController(std::move(controller));
    });
    readers.Register<AudioSource>("AudioSource", [&world](AudioSource& s, const TemplateFields& f) {
        // Looked up each time a component is read, not once at registration.
        const AudioLibrary& library = AudioLibrary::Of(world);
        std::string name;
        f.Read("clip", name);
        if (!name.empty()) {
            s.clip = library.FindClip(name);
            if (!s.clip) f.Fail("clip", fmt::format("no audio clip is named \"{}\"", name));
        }
        // Read leaves its target alone when the key is absent. Without the clear, a source with
        // clip "step" and no output would look for a mixer group named "step".
        name.clear();
        f.Read("output", name);
        if (!name.empty()) {
            s.outputAudioMixerGroup = library.FindGroup(name);
            if (!s.outputAudioMixerGroup) f.Fail("output", fmt::format("no mixer group is named \"{}\"", name));
        }
        f.Read("volume", s.volume);
        f.Read("loop", s.loop);
        f.Read("playOnAwake", s.playOnAwake);
        f.Read("spatialBlend", s.spatialBlend);
        f.Read("rolloffMode", s.rolloffMode);
        f.Read("minDistance", s.minDistance);
        f.Read("maxDistance", s.maxDistance);
    });
    // With no callback, the entry's read function stays empty and the component is only created.
    readers.Register<AudioListener>("AudioListener");
    readers.Register<ParticleSystem>("ParticleSystem", [](ParticleSystem& p, const TemplateFields& f) {
        f.Read("playOnAwake", p.playOnAwake);
        f.Read("loop", p.loop);
        f.Read("duration", p.duration);
    });
    readers.Register<Camera>("Camera", [](Camera& c, const TemplateFields& f) {
        f.Read("fieldOfView", c.fieldOfView);
        f.Read("nearClipPlane", c.nearClipPlane);
        f.Read("farClipPlane", c.farClipPlane);
        f.Read("depth", c.depth);
    });
}

}  // namespace engine
