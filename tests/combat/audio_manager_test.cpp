// The volumes: read at wake, applied on the first frame, a damaged preference, muting, no mixer.
#include "combat/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "support/combat_world.h"
#include "support/log_capture.h"

namespace game {
namespace {

// Drives an AudioManager through stored preferences and a mixer, then reads back both ends: the
// volume the manager reports and the decibels the mixer holds. Create builds the manager in a
// fresh combat world, and running a frame lets the work of its first frame happen. Volumes run up
// to 100, where 100 gives 0 dB and a muted parameter reads -80 dB.
class AudioManagerTest : public ::testing::Test {
protected:
    // The component is added while the object is inactive, so it wakes only at the second
    // SetActive, when mixer and group are already set. A preference that a test wants read at wake
    // must be stored before this call.
    AudioManager& Create() {
        engine::GameObject& object = engine::GameObject::Create("Audio");
        object.SetActive(false);
        auto& audio = object.AddComponent<AudioManager>();
        audio.mainAudioMixer = combat.mixer;
        audio.sfxGroup = combat.mixer->FindGroup("SFX");
        object.SetActive(true);
        return audio;
    }
    float Db(const char* parameter) const { return combat.mixer->GetFloat(parameter).value(); }

    testing_support::CombatWorld combat;
};

TEST_F(AudioManagerTest, StoredVolumesAreReadAtWakeAndAppliedOnTheFirstFrame) {
    engine::Preferences::Current().SetFloat(PreferenceKeys::BGMVolume, 10.0f);
    AudioManager& audio = Create();
    EXPECT_EQ(audio.GetBGMVolume(), 10.0f);
    EXPECT_EQ(audio.GetSFXVolume(), 100.0f) << "absent: 100";
    EXPECT_EQ(Db(PreferenceKeys::BGMVolume), 0.0f) << "not applied before the first frame";
    combat.Frames(1);
    // 10 of 100 is a tenth, and 20 * log10(0.1) is -20 dB.
    EXPECT_EQ(Db(PreferenceKeys::BGMVolume), -20.0f);
    EXPECT_EQ(Db(PreferenceKeys::SFXVolume), 0.0f);
    EXPECT_EQ(AudioManager::Instance(), &audio);
}

TEST_F(AudioManagerTest, AVolumeThatIsNoNumberCountsAsFullAndNeverReachesTheMixer) {
    engine::Preferences::Current().SetFloat(PreferenceKeys::SFXVolume, std::numeric_limits<float>::quiet_NaN());
    AudioManager& audio = Create();
    EXPECT_EQ(audio.GetSFXVolume(), 100.0f);
    // Moves the parameter away from 0 first, so that the 0 read below shows the first frame wrote
    // full volume.
    combat.mixer->SetFloat(PreferenceKeys::SFXVolume, -30.0f);
    combat.Frames(1);
    EXPECT_EQ(Db(PreferenceKeys::SFXVolume), 0.0f);
    audio.SetBGMVolume(40.0f);
    audio.SetBGMVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(audio.GetBGMVolume(), 100.0f);
    EXPECT_EQ(Db(PreferenceKeys::BGMVolume), 0.0f);
    EXPECT_EQ(engine::Preferences::Current().GetFloat(PreferenceKeys::BGMVolume), 100.0f) << "the damage is not stored back";
}

TEST_F(AudioManagerTest, MutingKeepsTheVolumeAndUnmutingAppliesItAgain) {
    AudioManager& audio = Create();
    audio.SetBGMVolume(50.0f);
    audio.MuteBGM(true);
    EXPECT_EQ(Db(PreferenceKeys::BGMVolume), -80.0f);
    EXPECT_EQ(audio.GetBGMVolume(), 50.0f);
    EXPECT_EQ(engine::Preferences::Current().GetFloat(PreferenceKeys::BGMVolume), 50.0f);
    audio.MuteBGM(false);
    EXPECT_EQ(Db(PreferenceKeys::BGMVolume), AudioManager::VolumeToDecibels(50.0f));
    // Works on the master parameter and leaves the BGM and SFX ones alone; the SFX group falls
    // silent through its parent.
    audio.MuteAll(true);
    EXPECT_EQ(Db(AudioManager::kMasterVolumeParameter), -80.0f);
    EXPECT_EQ(combat.mixer->FindGroup("SFX")->EffectiveVolume(), -80.0f) << "the master silences every group";
    audio.MuteAll(false);
    EXPECT_EQ(Db(AudioManager::kMasterVolumeParameter), 0.0f);
}

TEST_F(AudioManagerTest, WithoutAMixerTheVolumeIsStillKeptAndStoredWithAWarning) {
    testing_support::LogCapture log(combat.world);
    AudioManager& audio = Create();
    // Taken away after the wake, so the setter is what meets the missing mixer.
    audio.mainAudioMixer.reset();
    audio.SetSFXVolume(30.0f);
    EXPECT_EQ(audio.GetSFXVolume(), 30.0f);
    EXPECT_EQ(engine::Preferences::Current().GetFloat(PreferenceKeys::SFXVolume), 30.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no mixer is set"), 1);
}

TEST_F(AudioManagerTest, ADuplicateDestroysItself) {
    AudioManager& first = Create();
    // Waking second, it finds the instance taken and is marked for destruction at once, before any
    // frame runs.
    AudioManager& second = Create();
    EXPECT_TRUE(second.IsBeingDestroyed());
    EXPECT_EQ(AudioManager::Instance(), &first);
}

}  // namespace
}  // namespace game
