// Combat sounds on the fixed pool of sources: their settings, busy sources cut and reused, the
// return by source, skill sound indexes.
#include "combat/combat_sound_manager.h"

#include <gtest/gtest.h>

#include "combat/audio_manager.h"
#include "engine/game_object.h"
#include "support/combat_world.h"

namespace game {
namespace {

using engine::AudioRecorder;
using engine::GameObject;
using testing_support::CombatWorld;

// Each case builds a CombatSoundManager on an inactive object, fills in its clips and mixer
// groups, and activates the object afterwards, so the settings are in place by then. The case then
// calls the play methods and checks the outcome from two sides: the AudioSource components on the
// manager's children, and the records that AudioRecorder keeps for the fixture's world. Timing
// rests on the clip lengths given here, 1 s for the hit and 2 s for the heal, against frames of
// 0.05 s.
class CombatSoundTest : public ::testing::Test {
protected:
    CombatSoundManager& Create(bool withAudioManager) {
        GameObject& object = GameObject::Create("CombatSound");
        object.SetActive(false);
        if (withAudioManager) {
            auto& audio = object.AddComponent<AudioManager>();
            audio.mainAudioMixer = combat.mixer;
            audio.sfxGroup = combat.mixer->FindGroup("SFX");
        }
        auto& sound = object.AddComponent<CombatSoundManager>();
        sound.combatMixerGroup = combat.mixer->FindGroup("Master");
        sound.defaultHitSounds = {CombatWorld::Clip("hit", 1.0f)};
        // The null entry at index 1 is the missing sound, and the length of 2 makes index 2 the
        // first one past the end.
        sound.skillSounds = {CombatWorld::Clip("heal", 2.0f), nullptr};
        object.SetActive(true);
        return sound;
    }
    engine::AudioSource* Source(CombatSoundManager& sound, int i) {
        // Child i is taken to be source i of the pool, so this holds while the manager's children
        // are the sources and nothing else.
        return sound.transform().GetChild(static_cast<std::size_t>(i)).gameObject().GetComponent<engine::AudioSource>();
    }

    CombatWorld combat;
};

TEST_F(CombatSoundTest, TheSourcesArePlacedSoundsIntoTheEffectsGroup) {
    CombatSoundManager& sound = Create(true);
    ASSERT_EQ(sound.transform().childCount(), 20u);
    EXPECT_EQ(sound.FreeSourceCount(), 20);
    engine::AudioSource* source = Source(sound, 0);
    EXPECT_EQ(source->outputAudioMixerGroup->name(), "SFX");
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(source->spatialBlend, 1.0f);
    EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_EQ(source->maxDistance, 50.0f);

    CombatWorld other;
    // The mixer still comes from the fixture's `combat`, not from `other`, so the manager's own
    // group is looked up there.
    CombatSoundManager& alone = Create(false);
    EXPECT_EQ(Source(alone, 0)->outputAudioMixerGroup->name(), "Master") << "without an audio manager: its own group";
}

TEST_F(CombatSoundTest, WithEverySourceBusyTheOldestIsCutAndReusedAndItsEarlierWaitReturnsIt) {
    CombatSoundManager& sound = Create(false);
    // Twenty starts with 19 frames between them put the last one at 0.95 s, 0.05 s before the
    // first clip ends.
    for (int i = 0; i < 20; ++i) {
        if (i > 0) combat.Frames(1);  // 0.05 s apart: the first of these 1 s hits is still playing
        sound.PlayHitSound({static_cast<float>(i), 0.0f, 0.0f}, 0, false);
    }
    EXPECT_EQ(sound.FreeSourceCount(), 0);
    EXPECT_EQ(sound.PlayingSourceCount(), 20);
    engine::AudioSource* oldest = Source(sound, 0);
    ASSERT_TRUE(oldest->isPlaying());
    sound.PlaySkillSound(0, {99.0f, 0.0f, 0.0f}, 1.0f);  // a 2 s clip on the oldest source
    EXPECT_EQ(oldest->clip->name, "heal");
    EXPECT_EQ(oldest->transform().position(), engine::Vector3(99.0f, 0.0f, 0.0f));
    const auto& records = AudioRecorder::Of(combat.world).records();
    ASSERT_GE(records.size(), 2u);
    // The stop must come just before the new play, so it is the record before the last.
    EXPECT_EQ(records[records.size() - 2].kind, engine::AudioRecord::Kind::Stop) << "the oldest sound is cut off";
    EXPECT_EQ(records.back().clip, "heal");
    EXPECT_EQ(sound.PlayingSourceCount(), 20);

    // The cut does not cancel the first hit's wait. It ends at 1.0 s, while the heal clip started
    // at 0.95 s runs until 2.95 s, so the source counts as free and is playing at once.
    combat.Frames(1);  // the first hit's second is over: its wait returns the source, still playing
    EXPECT_TRUE(oldest->isPlaying());
    EXPECT_EQ(sound.FreeSourceCount(), 1);
    sound.PlayHitSound({}, 0, false);
    EXPECT_EQ(oldest->clip->name, "hit") << "so the next sound takes it";
    // 60 frames are 3 s, which outlasts the heal's wait too. Three waits have then run out on the
    // oldest source, and a count of exactly 20 shows that it is not returned twice over.
    combat.Frames(60);
    EXPECT_EQ(sound.FreeSourceCount(), 20);
    EXPECT_EQ(sound.PlayingSourceCount(), 0);
}

TEST_F(CombatSoundTest, ASkillSoundOutsideTheListOrMissingPlaysNothing) {
    CombatSoundManager& sound = Create(false);
    sound.PlaySkillSound(2, {}, 1.0f);  // equal to the list's length
    sound.PlaySkillSound(-1, {}, 1.0f);
    sound.PlaySkillSound(1, {}, 1.0f);  // an empty entry
    EXPECT_EQ(AudioRecorder::Of(combat.world).playCount(), 0);
    // A valid index after the three silent calls shows that the recorder does count plays here.
    sound.PlaySkillSound(0, {}, 0.5f);
    ASSERT_EQ(AudioRecorder::Of(combat.world).playCount(), 1);
    EXPECT_EQ(AudioRecorder::Of(combat.world).records().back().volume, 0.5f);
}

TEST_F(CombatSoundTest, TheFirstSetOfARepeatedHeroWins) {
    GameObject& object = GameObject::Create("CombatSound");
    object.SetActive(false);
    auto& sound = object.AddComponent<CombatSoundManager>();
    // Both sets carry the id 3 and differ in their clip, so the recorded name tells which set was
    // used.
    sound.heroSpecificSounds = {{3, "first", {CombatWorld::Clip("first")}, {}, {}},
                                {3, "second", {CombatWorld::Clip("second")}, {}, {}}};
    object.SetActive(true);
    sound.PlayAttackSound({}, 3, false);
    EXPECT_EQ(AudioRecorder::Of(combat.world).records().back().clip, "first");
}

}  // namespace
}  // namespace game
