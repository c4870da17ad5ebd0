// The field music as a table: the index before, whether it plays, the new index and the clips
// give what is heard (a stop is heard only of a playing clip), what plays and the index after.
#include "field/field_bgm_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/audio_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "support/combat_world.h"
#include "support/log_capture.h"

namespace game {
namespace {

using testing_support::CombatWorld;

struct MusicWorld : CombatWorld {
    MusicWorld() {
        engine::GameObject& audioObject = engine::GameObject::Create("Audio");
        audio = &audioObject.AddComponent<AudioManager>();
        audio->mainAudioMixer = mixer;
        audio->bgmGroup = mixer->FindGroup("BGM");
        engine::GameObject& field = engine::GameObject::Create("Field");
        source = &field.AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        music = &field.AddComponent<FieldBGMSystem>();
    }

    // Plays and stops heard since the last call, as "play:<clip>" and "stop".
    std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        for (const engine::AudioRecord& r : engine::AudioRecorder::Of(world).records()) {
            heard.push_back(r.kind == engine::AudioRecord::Kind::Play ? "play:" + r.clip : "stop");
        }
        engine::AudioRecorder::Of(world).Clear();
        return heard;
    }

    AudioManager* audio = nullptr;
    engine::AudioSource* source = nullptr;
    FieldBGMSystem* music = nullptr;
};

TEST(FieldBGMSystem, ChangeBGMPlaysTheFieldsClipUnlessItIsAlreadyPlaying) {
    const std::vector<engine::AudioClipRef> clips = {CombatWorld::Clip("meadow", 120.0f), nullptr,
                                                     CombatWorld::Clip("abyss", 120.0f)};
    const struct {
        const char* name;
        int before;  // asked before this case (-2: nothing asked yet)
        bool stopFirst;
        int index;
        std::vector<std::string> heard;
        const char* playing;  // the clip playing after, or null
        int indexAfter;
    } cases[] = {
        {"the first field", -2, false, 0, {"play:meadow"}, "meadow", 0},
        {"the same clip playing on", 0, false, 0, {}, "meadow", 0},
        {"another clip", 0, false, 2, {"stop", "play:abyss"}, "abyss", 2},
        {"the same index after StopBGM starts again", 0, true, 0, {"play:meadow"}, "meadow", 0},
        {"a negative index is silence", 0, false, -1, {"stop"}, nullptr, -1},
        {"an index beyond the clips", 0, false, 3, {"stop"}, nullptr, 3},
        {"an empty clip entry", 0, false, 1, {"stop"}, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicWorld w;
        w.music->SetupBGM(w.source, clips);
        if (c.before >= -1) w.music->ChangeBGM(c.before);
        if (c.stopFirst) w.music->StopBGM();
        w.Frames(1);
        (void)w.Heard();
        w.music->ChangeBGM(c.index);
        EXPECT_EQ(w.Heard(), c.heard);
        EXPECT_EQ(w.source->isPlaying(), c.playing != nullptr);
        if (c.playing != nullptr) {
            EXPECT_EQ(w.source->clip->name, c.playing);
        }
        EXPECT_EQ(w.music->CurrentIndex(), c.indexAfter);
    }
}

TEST(FieldBGMSystem, TheSourceGoesThroughTheMusicGroupAndStopBGMForgetsTheClip) {
    MusicWorld w;
    w.music->SetupBGM(w.source, {CombatWorld::Clip("meadow", 120.0f)});
    EXPECT_EQ(w.source->outputAudioMixerGroup, w.audio->bgmGroup) << "so the music volume applies";
    w.music->ChangeBGM(0);
    w.music->StopBGM();
    EXPECT_FALSE(w.source->isPlaying());
    EXPECT_EQ(w.source->clip, nullptr);
    EXPECT_EQ(w.music->CurrentIndex(), -1);

    // No source: a warning, and nothing else happens.
    testing_support::LogCapture log(w.world);
    w.music->SetupBGM(nullptr, {});
    w.music->ChangeBGM(0);
    w.music->StopBGM();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "audio source"), 2);
    EXPECT_EQ(w.music->CurrentIndex(), -1);
}

}  // namespace
}  // namespace game
