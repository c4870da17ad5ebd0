// The player's two volumes, music (BGM) and sound effects (SFX), each 0 to 100: kept in the local
// preferences and applied to the mixer's exposed parameters in decibels (0 dB at 100, -80 dB at 0,
// 20 × log10(v / 100) between). A third parameter, the master's, serves MuteAll. One per scene.
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/component.h"

namespace game {

class AudioManager : public engine::Component {
public:
    static constexpr const char* kMasterVolumeParameter = "MasterVolume";
    static constexpr float kSilence = -80.0f;  // decibels
    static constexpr float kFullVolume = 100.0f;

    AudioManager() = default;

    // Authored.
    engine::AudioMixerRef mainAudioMixer;
    engine::AudioMixerGroupRef masterGroup;
    engine::AudioMixerGroupRef bgmGroup;
    engine::AudioMixerGroupRef sfxGroup;

    // The registered manager; when none is registered, the first one found (then registered).
    [[nodiscard]] static AudioManager* Instance();

    // Clamps to 0..100 (a value that is no number counts as 100), keeps it, sets the mixer's
    // parameter and stores the preference (saved with the preferences, not here).
    void SetBGMVolume(float volume);
    void SetSFXVolume(float volume);
    [[nodiscard]] float GetBGMVolume() const { return bgmVolume; }
    [[nodiscard]] float GetSFXVolume() const { return sfxVolume; }
    [[nodiscard]] const engine::AudioMixerGroupRef& GetBGMGroup() const { return bgmGroup; }

    // The master at -80 dB, or back at 0 dB.
    void MuteAll(bool mute);
    // The group at -80 dB with its volume kept, or that volume applied again.
    void MuteBGM(bool mute);
    void MuteSFX(bool mute);

    // The decibels of a volume already within 0..100.
    [[nodiscard]] static float VolumeToDecibels(float volume);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetVolume(float volume, float& stored, const char* key);
    void SetParameter(const char* parameter, float decibels);

    float bgmVolume = kFullVolume;
    float sfxVolume = kFullVolume;
};

}  // namespace game
