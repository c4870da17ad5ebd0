// The local preferences the combat runtime reads and the settings screen and idle mode write:
// one key per setting, the same for every reader and writer.
#pragma once

namespace game::PreferenceKeys {

// Floats 0..100, 100 when absent; also the names of the mixer's exposed volume parameters.
inline constexpr const char* BGMVolume = "BGMVolume";
inline constexpr const char* SFXVolume = "SFXVolume";

// Integers, 1 on, anything else off; 1 when absent.
inline constexpr const char* LocalHeroDamageNumbers = "LocalHeroDamageNumbers";
inline constexpr const char* PartyHeroDamageNumbers = "PartyHeroDamageNumbers";
inline constexpr const char* HitEffects = "HitEffects";
inline constexpr const char* SkillEffects = "SkillEffects";

}  // namespace game::PreferenceKeys
