// Volumes in preferences and on the mixer.
#include "combat/audio_manager.h"

#include <cmath>

#include "combat/preference_keys.h"
#include "engine/log.h"
#include "engine/mathf.h"
#include "engine/preferences.h"
#include "engine/service.h"
#include "engine/world.h"

namespace game {

namespace {

// A damaged preference can hold a NaN; the mixer must never get one.
float Sanitized(float volume) { return std::isnan(volume) ? AudioManager::kFullVolume : volume; }

}  // namespace

AudioManager* AudioManager::Instance() {
    return engine::Service<AudioManager>::FindInScenes();
}

void AudioManager::Awake() {
    // A second manager destroys its own object and leaves before reading the preferences.
    if (!engine::Service<AudioManager>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    const engine::Preferences& preferences = engine::Preferences::Current();
    // Only NaN is replaced here. A stored 150 stays 150 until Start sends it through the setter,
    // which clamps it to 100.
    bgmVolume = Sanitized(preferences.GetFloat(PreferenceKeys::BGMVolume, kFullVolume));
    sfxVolume = Sanitized(preferences.GetFloat(PreferenceKeys::SFXVolume, kFullVolume));
}

void AudioManager::Start() {
    // Going through the setters puts the loaded volumes on the mixer and writes the clamped values
    // back to the preferences.
    SetBGMVolume(bgmVolume);
    SetSFXVolume(sfxVolume);
}

void AudioManager::OnDestroy() { engine::Service<AudioManager>::Release(*this); }

float AudioManager::VolumeToDecibels(float volume) {
    // Zero needs its own case because its logarithm is minus infinity. A volume of 50 gives 20 ×
    // log10(0.5), about -6 dB.
    if (volume <= 0.0f) return kSilence;
    return 20.0f * engine::Mathf::Log10(volume / 100.0f);
}

void AudioManager::SetParameter(const char* parameter, float decibels) {
    if (!mainAudioMixer) {
        engine::Log::Warning("audio: no mixer is set, so {} is not applied", parameter);
        return;
    }
    mainAudioMixer->SetFloat(parameter, decibels);
}

void AudioManager::SetVolume(float volume, float& stored, const char* key) {
    const float v = Sanitized(volume);
    float decibels;
    if (v < 0.0f) {
        stored = 0.0f;
        decibels = kSilence;
    } else if (v > kFullVolume) {
        stored = kFullVolume;
        decibels = 0.0f;
    } else {
        stored = v;
        decibels = VolumeToDecibels(v);
    }
    // One key names both the mixer parameter and the preference, so the two must stay equal.
    // Without a mixer this step only warns, and the volume is still stored.
    SetParameter(key, decibels);
    engine::Preferences::Current().SetFloat(key, stored);
}

void AudioManager::SetBGMVolume(float volume) { SetVolume(volume, bgmVolume, PreferenceKeys::BGMVolume); }

void AudioManager::SetSFXVolume(float volume) { SetVolume(volume, sfxVolume, PreferenceKeys::SFXVolume); }

// Touches neither volume, so unmuting needs nothing remembered.
void AudioManager::MuteAll(bool mute) { SetParameter(kMasterVolumeParameter, mute ? kSilence : 0.0f); }

void AudioManager::MuteBGM(bool mute) {
    if (mute) {
        // Bypasses SetVolume so that bgmVolume and the preference survive for unmuting. No mute
        // flag is kept: setting the volume while muted makes the music audible again.
        SetParameter(PreferenceKeys::BGMVolume, kSilence);
    } else {
        SetBGMVolume(bgmVolume);
    }
}

void AudioManager::MuteSFX(bool mute) {
    if (mute) {
        SetParameter(PreferenceKeys::SFXVolume, kSilence);
    } else {
        SetSFXVolume(sfxVolume);
    }
}

}  // namespace game
