// Mixer groups and exposed parameters, sources playing in game time, and what the recorder hears.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/world.h"

namespace {

using engine::AudioMixer;
using engine::AudioMixerError;
using engine::AudioMixerDefinition;
using engine::AudioRecord;
using engine::AudioSource;

AudioMixerDefinition MainMixer() {
    return {"main", {{"Master", "", "MasterVolume", 0.0f}, {"BGM", "Master", "BGMVolume", 0.0f}, {"SFX", "Master", "SFXVolume", -6.0f}}};
}

TEST(AudioMixer, ExposedParametersSetTheirGroupsWithinTheFaderRange) {
    auto mixer = AudioMixer::Create(MainMixer());
    auto sfx = mixer->FindGroup("SFX");
    ASSERT_TRUE(sfx);
    EXPECT_EQ(sfx->path(), "main/Master/SFX");
    EXPECT_EQ(sfx->EffectiveVolume(), -6.0f);
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -10.0f));
    EXPECT_EQ(sfx->EffectiveVolume(), -16.0f) << "a group is attenuated by its ancestors too";
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", -200.0f));
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), -80.0f);
    EXPECT_EQ(sfx->EffectiveVolume(), -80.0f);
    EXPECT_TRUE(mixer->SetFloat("BGMVolume", 40.0f));
    EXPECT_EQ(mixer->GetFloat("BGMVolume"), 20.0f);
    EXPECT_FALSE(mixer->SetFloat("BGMVolume", std::nanf(""))) << "a value that is no number is refused";
    EXPECT_EQ(mixer->GetFloat("BGMVolume"), 20.0f);
    EXPECT_FALSE(mixer->SetFloat("Volume", 0.0f));
    EXPECT_EQ(mixer->GetFloat("Volume"), std::nullopt);
    EXPECT_TRUE(mixer->ClearFloat("SFXVolume"));
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), -6.0f);
    EXPECT_EQ(engine::DecibelsToGain(-80.0f), 0.0f);
    EXPECT_EQ(engine::DecibelsToGain(0.0f), 1.0f);
    EXPECT_NEAR(engine::DecibelsToGain(-20.0f), 0.1f, 1e-7f);
}

TEST(AudioMixer, BadDefinitionsNameTheGroupAndField) {
    struct Row {
        const char* inMessage;
        std::function<void(AudioMixerDefinition&)> spoil;
    };
    const Row rows[] = {
        {"groups[2].parent: no group before it is named \"Mastr\"", [](auto& s) { s.groups[2].parent = "Mastr"; }},
        {"groups[1].parent: missing", [](auto& s) { s.groups[1].parent.clear(); }},
        {"groups[2].name: \"BGM\" is named twice", [](auto& s) { s.groups[2].name = "BGM"; }},
        {"groups[2].volumeParameter: \"BGMVolume\" is exposed twice", [](auto& s) { s.groups[2].volumeParameter = "BGMVolume"; }},
        {"groups[0].volume", [](auto& s) { s.groups[0].volume = 30.0f; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inMessage);
        AudioMixerDefinition definition = MainMixer();
        row.spoil(definition);
        try {
            AudioMixer::Create(definition);
            ADD_FAILURE() << "no error";
        } catch (const AudioMixerError& e) {
            EXPECT_NE(std::string(e.what()).find(row.inMessage), std::string::npos) << e.what();
        }
    }
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : scope(world) {
        auto& library = engine::AudioLibrary::Of(world);
        library.AddMixer(MainMixer());
        library.AddClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"slash", 0.5f}));
        engine::GameObject::Create("Listener").AddComponent<engine::AudioListener>();
        engine::GameObject& object = engine::GameObject::Create("Speaker");
        source = &object.AddComponent<AudioSource>();
        source->clip = library.FindClip("slash");
        source->outputAudioMixerGroup = library.FindGroup("main/SFX");
    }

    engine::World world;
    engine::WorldScope scope;
    AudioSource* source;
};

TEST_F(AudioSourceTest, PlaysUntilItsClipEndsInGameTime) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world.RunFrames(4, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-6f);
    world.Step(0.1f);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->Play();
    world.RunFrames(20, 0.1f);
    EXPECT_TRUE(source->isPlaying()) << "a looping clip plays until stopped";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "deactivation stops it";
    const auto& records = engine::AudioRecorder::Of(world).records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[2].kind, AudioRecord::Kind::Stop);
    EXPECT_EQ(records[4].kind, AudioRecord::Kind::Stop);
    EXPECT_EQ(engine::AudioRecorder::Of(world).playCount(), 3);
}

// The recorder keeps the newest plays in a ring that overwrites its oldest slot: each kept record
// must read as its own play (no field left from the record it replaced), oldest first.
TEST_F(AudioSourceTest, TheRecorderKeepsTheNewestRecordsOldestFirst) {
    constexpr std::size_t kKept = engine::AudioRecorder::kKept;
    auto& recorder = engine::AudioRecorder::Of(world);
    const auto group = source->outputAudioMixerGroup;
    const auto playNumbered = [&](std::size_t i) {
        source->outputAudioMixerGroup = i % 3 == 0 ? nullptr : group;  // a slot with a group gets one without
        source->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        if (i % 5 == 4) {
            source->Stop();  // the play before stands; a stop record in its own slot
        } else {
            source->Play();
        }
    };
    struct Row {
        std::size_t records;  // numbered records made after a clear
        std::size_t oldestKept;
    };
    for (const Row row : {Row{3, 0}, Row{kKept, 0}, Row{kKept + 1, 1}, Row{2 * kKept + 7, kKept + 7}}) {
        SCOPED_TRACE(row.records);
        recorder.Clear();
        for (std::size_t i = 0; i < row.records; ++i) playNumbered(i);
        const auto& records = recorder.records();
        ASSERT_EQ(records.size(), std::min(row.records, kKept));
        std::size_t expected = row.oldestKept;
        for (const AudioRecord& record : records) {
            ASSERT_EQ(record.position.x, static_cast<float>(expected));
            const bool stop = expected % 5 == 4;
            EXPECT_EQ(record.kind, stop ? AudioRecord::Kind::Stop : AudioRecord::Kind::Play);
            EXPECT_EQ(record.group, expected % 3 == 0 || stop ? "" : "main/Master/SFX");
            EXPECT_EQ(record.groupVolume, expected % 3 == 0 || stop ? 0.0f : -6.0f);
            EXPECT_EQ(record.gain > 0.0f, !stop);
            EXPECT_EQ(record.clip, "slash");
            ++expected;
        }
        EXPECT_EQ(expected, row.records);
        EXPECT_EQ(records.back().position.x, static_cast<float>(row.records - 1));
    }
}

TEST_F(AudioSourceTest, TheRecorderHearsVolumeRollOffBlendAndGroup) {
    struct Row {
        float distance;
        float spatialBlend;
        float expectedBeforeGroup;
    };
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->minDistance = 0.0f;
    source->maxDistance = 50.0f;
    source->volume = 0.8f;
    const Row rows[] = {{0.0f, 1.0f, 0.8f}, {25.0f, 1.0f, 0.4f}, {50.0f, 1.0f, 0.0f}, {80.0f, 1.0f, 0.0f},
                        {25.0f, 0.5f, 0.6f}, {80.0f, 0.0f, 0.8f}};
    const float group = engine::DecibelsToGain(-6.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance);
        source->transform().SetPosition({row.distance, 0.0f, 0.0f});
        source->spatialBlend = row.spatialBlend;
        source->Play();
        const AudioRecord& heard = engine::AudioRecorder::Of(world).records().back();
        EXPECT_EQ(heard.clip, "slash");
        EXPECT_EQ(heard.group, "main/Master/SFX");
        EXPECT_EQ(heard.groupVolume, -6.0f);
        EXPECT_EQ(heard.position, engine::Vector3(row.distance, 0.0f, 0.0f));
        EXPECT_NEAR(heard.gain, row.expectedBeforeGroup * group, 1e-6f);
    }
}

}  // namespace

TEST_F(AudioSourceTest, TheFirstEnabledListenerHears) {
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->minDistance = 0.0f;
    source->maxDistance = 50.0f;
    source->spatialBlend = 1.0f;
    engine::FindFirstObjectOfType<engine::AudioListener>()->SetEnabled(false);
    engine::GameObject& far = engine::GameObject::Create("FarListener");
    far.transform().SetPosition({25.0f, 0.0f, 0.0f});
    far.AddComponent<engine::AudioListener>();
    source->Play();
    EXPECT_NEAR(engine::AudioRecorder::Of(world).records().back().gain, 0.5f * engine::DecibelsToGain(-6.0f), 1e-6f)
        << "the disabled listener at the source is passed over";
}
