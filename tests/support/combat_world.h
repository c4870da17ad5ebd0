// A bare world for the combat managers: the engine's and the combat runtime's template readers,
// a mixer shaped like the game's ("main": Master with BGM and SFX below, each exposing its
// volume), and helpers to author clips and effect templates in code.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/combat_readers.h"
#include "engine/audio/audio_source.h"
#include "engine/engine_readers.h"
#include "engine/object_template.h"
#include "engine/ui/ui_readers.h"
#include "engine/world.h"

namespace testing_support {

class CombatWorld {
public:
    CombatWorld() : scope(world) {
        engine::RegisterEngineComponentReaders(world);
        engine::ui::RegisterUiComponentReaders(world);
        game::RegisterCombatComponentReaders(world);
        mixer = engine::AudioLibrary::Of(world).AddMixer(
            {"main",
             {{"Master", "", "MasterVolume", 0.0f}, {"BGM", "Master", "BGMVolume", 0.0f}, {"SFX", "Master", "SFXVolume", 0.0f}}});
    }

    static engine::AudioClipRef Clip(std::string name, float length = 1.0f) {
        return std::make_shared<engine::AudioClip>(engine::AudioClip{std::move(name), length});
    }

    // A template from a description (a hit effect, a pooled probe).
    static engine::TemplateRef Prefab(const std::string& name, const std::string& json) {
        return std::make_shared<const engine::Template>(engine::Template::Parse(nlohmann::json::parse(json), name, name + ".json"));
    }

    // A hit effect as the content authors one: EffectAutoDespawn and a particle system.
    static engine::TemplateRef HitEffect(const std::string& name, float duration = 1.0f, float scale = 1.0f) {
        return Prefab(name, nlohmann::json{{"scale", {scale, scale, scale}},
                                           {"components",
                                            {{{"type", "EffectAutoDespawn"}, {"fields", {{"duration", duration}}}},
                                             {{"type", "ParticleSystem"}, {"fields", {{"loop", false}, {"duration", 0.5}}}}}}}
                                .dump());
    }

    void Frames(int n, float dt = kStep) { world.RunFrames(n, dt); }

    static constexpr float kStep = 0.05f;
    engine::World world;
    engine::WorldScope scope;
    engine::AudioMixerRef mixer;
};

}  // namespace testing_support
