// Runs every row of the independently computed reference vectors for the volumes, the combat
// sounds and the damage numbers. Floats compare exactly.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "combat/audio_manager.h"
#include "combat/combat_sound_manager.h"
#include "combat/damage_number_manager.h"
#include "combat/hero_type.h"
#include "combat/preference_keys.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "platform/floating_numbers.h"
#include "support/combat_world.h"
#include "support/fake_hero_root.h"
#include "support/reference_rows.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::CombatWorld;
using testing_support::EnumOf;
using testing_support::F;

// ---- Volumes ---------------------------------------------------------------------------------

AudioManager& NewAudioManager(CombatWorld& combat) {
    // The mixer is the world's own rather than a new one, so Parameter() can read back what this
    // manager wrote to it.
    auto& audio = engine::GameObject::Create("Audio").AddComponent<AudioManager>();
    audio.mainAudioMixer = combat.mixer;
    return audio;
}

// The result is unwrapped without a fallback, so a parameter the mixer does not hold cannot pass
// for a number.
float Parameter(const CombatWorld& combat, const char* name) { return combat.mixer->GetFloat(name).value(); }

// One row runs twice, once for each key, and both passes must meet the same expected numbers. Each
// pass builds its own world, so the music pass leaves no mixer state for the sound pass.
void SetBGMVolumeRow(const json& in, const json& out, engine::Random&) {
    // SetSFXVolume alike, with its own key and parameter.
    for (const char* key : {PreferenceKeys::BGMVolume, PreferenceKeys::SFXVolume}) {
        SCOPED_TRACE(key);
        CombatWorld combat;
        AudioManager& audio = NewAudioManager(combat);
        // The key is a plain C string, so it is wrapped in std::string to compare the text and not
        // the addresses.
        const bool music = std::string(key) == PreferenceKeys::BGMVolume;
        if (music) {
            audio.SetBGMVolume(F(in.at("volume")));
        } else {
            audio.SetSFXVolume(F(in.at("volume")));
        }
        const float stored = music ? audio.GetBGMVolume() : audio.GetSFXVolume();
        // The getter is held against its own column and not against the input, so a row may expect
        // a stored volume that differs from the one passed in.
        EXPECT_EQ(stored, F(out.at("storedVolume")));
        // The preference key is also the name of the mixer parameter, which is why one string
        // serves both lookups.
        EXPECT_EQ(Parameter(combat, key), F(out.at("parameterDb")));
        // The fallback of -1 shows up a setter that saved nothing, since it differs from any
        // stored volume that is not negative.
        EXPECT_EQ(engine::Preferences::Current().GetFloat(key, -1.0f), stored);
    }
}

// One manager lives through the whole script, so each call starts from the state the calls before
// it left. All five values are compared after every call, which also catches a call that changes a
// channel it should leave alone.
void AudioManagerScriptRow(const json& in, const json& out, engine::Random&) {
    CombatWorld combat;
    AudioManager& audio = NewAudioManager(combat);
    const json& calls = in.at("calls");
    // The assertion leaves the function on a mismatch, so indexing the expected calls by i stays
    // in range.
    ASSERT_EQ(calls.size(), out.at("calls").size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const json& call = calls[i];
        const std::string name = call.at("call").get<std::string>();
        SCOPED_TRACE(i);
        if (name == "SetBGMVolume") {
            audio.SetBGMVolume(F(call.at("volume")));
        } else if (name == "SetSFXVolume") {
            audio.SetSFXVolume(F(call.at("volume")));
        } else if (name == "MuteBGM") {
            audio.MuteBGM(call.at("mute").get<bool>());
        } else if (name == "MuteSFX") {
            audio.MuteSFX(call.at("mute").get<bool>());
        } else if (name == "MuteAll") {
            audio.MuteAll(call.at("mute").get<bool>());
        } else {
            // FAIL returns from the function, so a misspelled call ends the row as a failure and
            // is not skipped.
            FAIL() << "unknown call " << name;
        }
        const json& after = out.at("calls")[i];
        EXPECT_EQ(audio.GetBGMVolume(), F(after.at("bgmVolume")));
        EXPECT_EQ(audio.GetSFXVolume(), F(after.at("sfxVolume")));
        // Volumes and decibels are separate columns because the getter and the mixer need not move
        // together, as when a channel is muted.
        EXPECT_EQ(Parameter(combat, PreferenceKeys::BGMVolume), F(after.at("bgmDb")));
        EXPECT_EQ(Parameter(combat, PreferenceKeys::SFXVolume), F(after.at("sfxDb")));
        EXPECT_EQ(Parameter(combat, AudioManager::kMasterVolumeParameter), F(after.at("masterDb")));
    }
}

// ---- Combat sounds ---------------------------------------------------------------------------

constexpr int kHeroId = 7;

// Clips named after their list ("hero.hitSounds#2"), so what played names the list it came from.
std::vector<engine::AudioClipRef> Clips(const std::string& list, const json& count) {
    std::vector<engine::AudioClipRef> clips;
    // A count of 2 for "hero.hitSounds" gives "hero.hitSounds#0" and "hero.hitSounds#1"; a count
    // of 0 gives an empty list.
    for (int i = 0; i < count.get<int>(); ++i) clips.push_back(CombatWorld::Clip(list + "#" + std::to_string(i), 0.3f));
    return clips;
}

// Fills the sound lists from the row, plays a single attack or hit sound and takes the outcome
// from the world's recorder, as the play calls are not asked for a result.
void CombatSoundRow(bool attack, const json& in, const json& out) {
    CombatWorld combat;
    engine::GameObject& object = engine::GameObject::Create("CombatSound");
    // The object stays inactive until its lists are filled, so that activation finds the manager
    // complete.
    object.SetActive(false);
    auto& sound = object.AddComponent<CombatSoundManager>();
    sound.defaultAttackSounds = Clips("defaultAttackSounds", in.at("defaultAttackSounds"));
    sound.defaultCriticalSounds = Clips("defaultCriticalSounds", in.at("defaultCriticalSounds"));
    sound.defaultHitSounds = Clips("defaultHitSounds", in.at("defaultHitSounds"));
    // A null set adds no entry at all, which is a different case from an entry whose lists are
    // empty. An entry carries the same id that the play calls pass, so it is the one that matches.
    if (!in.at("heroSet").is_null()) {
        const json& set = in.at("heroSet");
        sound.heroSpecificSounds.push_back({kHeroId, "hero", Clips("hero.attackSounds", set.at("attackSounds")),
                                            Clips("hero.criticalAttackSounds", set.at("criticalAttackSounds")),
                                            Clips("hero.hitSounds", set.at("hitSounds"))});
    }
    object.SetActive(true);
    const bool critical = in.at("isCritical").get<bool>();
    if (attack) {
        sound.PlayAttackSound({1.0f, 0.0f, 1.0f}, kHeroId, critical);
    } else {
        sound.PlayHitSound({1.0f, 0.0f, 1.0f}, kHeroId, critical);
    }
    const std::vector<engine::AudioRecord> plays = engine::AudioRecorder::Of(combat.world).Plays();
    if (out.at("list").is_null()) {
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty vector.
        EXPECT_TRUE(plays.empty()) << plays.front().clip;
        return;
    }
    ASSERT_EQ(plays.size(), 1u);
    // Cutting at '#' turns "hero.hitSounds#2" into "hero.hitSounds", so the row fixes the list and
    // leaves open which of its clips was picked.
    EXPECT_EQ(plays[0].clip.substr(0, plays[0].clip.find('#')), out.at("list").get<std::string>());
    EXPECT_EQ(plays[0].volume, F(out.at("volume")));
}

// ---- Damage numbers --------------------------------------------------------------------------

const engine::Color kTemplateColor(0.25f, 0.5f, 0.75f, 1.0f);

// One world with a manager and an optional attacker, set up from a row's input. The world is a
// member, so it exists before the constructor body creates objects in it. The raw pointers own
// nothing.
struct NumberScene {
    CombatWorld combat;
    DamageNumberManager* numbers = nullptr;
    engine::GameObject* attacker = nullptr;
    // Maps a template's address back to the field it was assigned to, so that Expect can tell
    // which prefab a number came from.
    std::map<const platform::FloatingNumberTemplate*, std::string> prefabNames;

    explicit NumberScene(const json& in) {
        engine::GameObject& object = engine::GameObject::Create("DamageNumbers");
        numbers = &object.AddComponent<DamageNumberManager>();
        numbers->SetDamageNumberEnabled(in.at("enableDamageNumbers").get<bool>());
        numbers->SetLocalHeroDamageEnabled(in.at("localHeroDamageEnabled").get<bool>());
        numbers->SetPartyHeroDamageEnabled(in.at("partyHeroDamageEnabled").get<bool>());
        const std::map<std::string, platform::FloatingNumberTemplateRef*> fields = {
            {"normalPrefab", &numbers->normalPrefab},         {"criticalPrefab", &numbers->criticalPrefab},
            {"dotPrefab", &numbers->dotPrefab},               {"hpRecoveryPrefab", &numbers->hpRecoveryPrefab},
            {"mpRecoveryPrefab", &numbers->mpRecoveryPrefab}};
        // Only the prefabs a row lists are assigned, so a row can leave one out. A name that is
        // not among the five fields throws from at().
        for (const json& name : in.at("prefabs")) {
            auto prefab = std::make_shared<platform::FloatingNumberTemplate>(
                platform::FloatingNumberTemplate{name.get<std::string>(), kTemplateColor, 36.0f, 1.0f});
            *fields.at(name.get<std::string>()) = prefab;
            prefabNames[prefab.get()] = name.get<std::string>();
        }
        // A value that is not a string leaves the attacker null. "Monster" gives a bare object
        // without a hero root, and any other string is read as the hero type of a fake root.
        const json& who = in.at("attacker");
        if (who.is_string()) {
            attacker = &engine::GameObject::Create("Attacker");
            if (who.get<std::string>() != "Monster") {
                attacker->AddComponent<testing_support::FakeHeroRoot>(EnumOf<HeroType>(who));
            }
        }
    }

    // Colors are read from the live manager by field name, so the rows do not repeat its color
    // values. An unknown name throws.
    [[nodiscard]] engine::Color ColorField(const std::string& field) const {
        const std::map<std::string, engine::Color> colors = {{"normalColor", numbers->normalColor},
                                                             {"lightColor", numbers->lightColor},
                                                             {"poisonColor", numbers->poisonColor},
                                                             {"purpleColor", numbers->purpleColor},
                                                             {"fireColor", numbers->fireColor}};
        return colors.at(field);
    }

    void Expect(const platform::FloatingNumberRef& shown, const json& out) {
        const auto& all = platform::FloatingNumberDisplay::Of(combat.world).shown();
        if (!out.at("shown").get<bool>()) {
            // Both sides are checked: nothing may be returned, and nothing may be on display
            // behind a null result.
            EXPECT_EQ(shown, nullptr);
            EXPECT_TRUE(all.empty());
            return;
        }
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(prefabNames.at(&shown->prefab()), out.at("template").get<std::string>());
        const json& at = out.at("position");
        EXPECT_EQ(shown->position(), engine::Vector3(F(at[0]), F(at[1]), F(at[2])));
        // Rows without this key skip the check.
        if (out.contains("number")) {
            EXPECT_EQ(shown->number(), out.at("number").get<int>());
        }
        const json& color = out.at("color");
        // A null color means the number keeps the color of its template. Every template here has
        // kTemplateColor, so that holds whichever prefab was chosen.
        EXPECT_EQ(shown->color(), color.is_null() ? kTemplateColor : ColorField(color.get<std::string>()));
    }
};

engine::Vector3 PositionOf(const json& in) {
    const json& p = in.at("position");
    return {F(p[0]), F(p[1]), F(p[2])};
}

void SpawnDamageRow(const json& in, const json& out, engine::Random&) {
    // A fresh scene for each row starts with an empty display, which the count of exactly one in
    // Expect relies on.
    NumberScene scene(in);
    scene.Expect(scene.numbers->SpawnDamage(PositionOf(in), in.at("damage").get<int>(), EnumOf<DamageType>(in.at("type")),
                                            F(in.at("additionalYOffset")), in.at("isCritical").get<bool>(),
                                            in.at("isDoT").get<bool>(), scene.attacker),
                 out);
}

void SpawnTextRow(const json& in, const json& out, engine::Random&) {
    NumberScene scene(in);
    scene.Expect(scene.numbers->SpawnText(PositionOf(in), "MISS", EnumOf<DamageType>(in.at("type")),
                                          F(in.at("additionalYOffset")), scene.attacker),
                 out);
}

// ---- The driver ------------------------------------------------------------------------------

TEST(ReferenceVectors, EveryRowOfTheDamageNumberAndSoundOperationsMatches) {
    // The keys are the operation names by which the runner finds the handler for a row.
    std::map<std::string, testing_support::RowHandler> h;
    h["AudioManager.SetBGMVolume"] = SetBGMVolumeRow;
    h["AudioManager"] = AudioManagerScriptRow;
    // A handler has no parameter for attack or hit, so a lambda for each operation fixes the flag.
    h["CombatSoundManager.PlayAttackSound"] = [](const json& in, const json& out, engine::Random&) {
        CombatSoundRow(true, in, out);
    };
    h["CombatSoundManager.PlayHitSound"] = [](const json& in, const json& out, engine::Random&) {
        CombatSoundRow(false, in, out);
    };
    h["DamageNumberManager.SpawnDamage"] = SpawnDamageRow;
    h["DamageNumberManager.SpawnText"] = SpawnTextRow;
    testing_support::RunReferenceRows(std::string(HEROFIELD_TEST_DATA_DIR) + "/combat_field",
                                      {"damage_numbers_and_sound.jsonl"}, h);
}

}  // namespace
}  // namespace game
