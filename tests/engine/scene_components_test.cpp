// The engine's scene components without a front end: particle system state, the main camera, and
// their template readers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/engine_readers.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/object_template.h"
#include "engine/particle_system.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;

class SceneComponentsTest : public ::testing::Test {
protected:
    // The scope is declared after the world, so the world exists when it is made current.
    // GameObject::Create takes no world argument and depends on that scope.
    SceneComponentsTest() : scope(world) {}
    engine::World world;
    engine::WorldScope scope;
};

TEST_F(SceneComponentsTest, AParticleSystemPlaysPausesStopsAndClearsWithItsChildren) {
    GameObject& effect = GameObject::Create("Effect");
    // The object is switched off before the systems are added, so loop and duration are set before
    // activation makes them play.
    effect.SetActive(false);
    auto& root = effect.AddComponent<ParticleSystem>();
    auto& sparks = GameObject::Create("Sparks", &effect.transform()).AddComponent<ParticleSystem>();
    root.loop = false;
    root.duration = 0.5f;
    effect.SetActive(true);  // play on awake, each system itself
    EXPECT_TRUE(root.isPlaying());
    EXPECT_TRUE(sparks.isPlaying());
    world.RunFrames(2, 0.1f);
    root.Pause();
    EXPECT_TRUE(root.isPaused());
    EXPECT_TRUE(sparks.isPaused());
    world.RunFrames(10, 0.1f);
    // Two frames of 0.1 ran before the pause, and the ten paused ones add nothing.
    EXPECT_NEAR(root.time(), 0.2f, 1e-6f) << "a pause does not count";
    // The false leaves the children out: the root resumes from 0.2 while sparks stays paused.
    root.Play(false);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_TRUE(sparks.isPaused());
    // 0.2 and three more frames of 0.1 reach the duration of 0.5. With loop off the root stops
    // playing, yet IsAlive holds until Clear removes its particles: the two states are separate.
    world.RunFrames(3, 0.1f);
    EXPECT_FALSE(root.isPlaying()) << "its duration has passed";
    EXPECT_TRUE(root.IsAlive()) << "its particles are out until cleared";
    root.Clear(false);
    EXPECT_FALSE(root.IsAlive());
    root.Play();
    EXPECT_TRUE(root.isPlaying()) << "a system that ended plays again from its start";
    EXPECT_EQ(root.time(), 0.0f);
    root.Stop();
    EXPECT_TRUE(root.isStopped());
    // Sparks has to be alive here, or finding it not alive after the deactivation would prove
    // nothing.
    EXPECT_TRUE(sparks.IsAlive());
    effect.SetActive(false);
    EXPECT_FALSE(sparks.IsAlive()) << "deactivation stops and clears";
    effect.SetActive(true);
    EXPECT_TRUE(root.isPlaying()) << "a pooled effect taken out again replays";
}

TEST_F(SceneComponentsTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // This camera is enabled and was created first but has no tag, so main() has to pass over it.
    GameObject::Create("Other").AddComponent<engine::Camera>();
    GameObject& first = GameObject::Create("Main");
    first.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = first.AddComponent<engine::Camera>();
    GameObject& second = GameObject::Create("Spare");
    second.SetTag(engine::Camera::kMainCameraTag);
    auto& spare = second.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), &camera);
    // The choice follows the current state: disabling the component passes the role to the spare,
    // and deactivating the spare's whole object leaves none.
    camera.SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), &spare);
    second.SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

TEST_F(SceneComponentsTest, TemplatesBuildTheEngineComponentsFromNamedAssets) {
    // Readers and assets both have to be in this world before Instantiate, because the template
    // refers to component types and assets by name: "blink", "hum" and "main/SFX".
    engine::RegisterEngineComponentReaders(world);
    engine::AnimatorControllerDefinition definition;
    definition.name = "blink";
    definition.states = {{"Idle", 1.0f, true, {}}};
    definition.defaultState = "Idle";
    engine::AnimatorControllerLibrary::Of(world).Add(std::make_shared<engine::AnimatorController>(definition));
    auto& audio = engine::AudioLibrary::Of(world);
    audio.AddClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"hum", 2.0f}));
    // The second string of a group is its parent. SFX sits under Master, so its full path is
    // "main/Master/SFX", although the template finds it by the shorter "main/SFX".
    audio.AddMixer({"main", {{"Master", "", "", 0.0f}, {"SFX", "Master", "SFXVolume", 0.0f}}});

    const engine::Template camera = engine::Template::Parse(nlohmann::json::parse(R"({
        "tag": "MainCamera",
        "components": [{"type": "Camera", "fields": {"fieldOfView": 45}}, {"type": "AudioListener"},
                       {"type": "Animator", "fields": {"controller": "blink"}},
                       {"type": "AudioSource", "fields": {"clip": "hum", "output": "main/SFX", "spatialBlend": 1,
                                                          "rolloffMode": 1, "maxDistance": 50, "playOnAwake": false}},
                       {"type": "ParticleSystem", "fields": {"loop": false, "duration": 1.5}}]
    })"),
                                                                "main_camera", "main_camera.json");
    GameObject& built = engine::Instantiate(camera);
    EXPECT_EQ(engine::Camera::main(), built.GetComponent<engine::Camera>());
    EXPECT_EQ(engine::Camera::main()->fieldOfView, 45.0f);
    EXPECT_EQ(built.GetComponent<engine::Animator>()->CurrentStateName(), "Idle");
    auto* source = built.GetComponent<engine::AudioSource>();
    EXPECT_EQ(source->clip->name, "hum");
    EXPECT_EQ(source->outputAudioMixerGroup->path(), "main/Master/SFX");
    EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Linear);
    // With playOnAwake false in the template the source stays silent, so the fields have to be
    // applied before the component wakes.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(built.GetComponent<ParticleSystem>()->duration, 1.5f);

    // Parsing is outside the try block because it does not look the clip up; the unknown name
    // comes to light in Instantiate.
    const engine::Template unknown = engine::Template::Parse(
        nlohmann::json::parse(R"({"components": [{"type": "AudioSource", "fields": {"clip": "thud"}}]})"), "bad",
        "bad.json");
    try {
        engine::Instantiate(unknown);
        // Without this line the test would pass if nothing was thrown.
        ADD_FAILURE() << "no error";
    } catch (const engine::TemplateError& e) {
        // The text has to name both the field and the missing clip, so that a template's author
        // can find the mistake.
        EXPECT_NE(std::string(e.what()).find("field 'clip': no audio clip is named \"thud\""), std::string::npos) << e.what();
    }
}

}  // namespace
