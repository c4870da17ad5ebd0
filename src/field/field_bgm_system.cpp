// Playing the field's music.
#include "field/field_bgm_system.h"

#include <utility>

#include "combat/audio_manager.h"
#include "engine/log.h"

namespace game {

// Plays one music clip at a time on the source handed over by SetupBGM, which has to come before
// ChangeBGM; without a source, a change only logs a warning. The last index asked for is kept to
// recognise a repeated request.
void FieldBGMSystem::Initialize(ICombatFieldManager& fieldManager) { manager = &fieldManager; }

void FieldBGMSystem::SetupBGM(engine::AudioSource* source, std::vector<engine::AudioClipRef> bgmClips) {
    audioSource = source;
    clips = std::move(bgmClips);
    if (source == nullptr) {
        engine::Log::Warning("field music: there is no audio source; the fields stay silent");
        return;
    }
    AudioManager* audio = AudioManager::Instance();
    if (audio != nullptr && audio->bgmGroup != nullptr) source->outputAudioMixerGroup = audio->bgmGroup;
}

void FieldBGMSystem::ChangeBGM(int bgmIndex) {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) {
        engine::Log::Warning("field music: there is no audio source for clip {}", bgmIndex);
        return;
    }
    // The index alone is not enough: a source that has stopped would stay silent when its clip is
    // asked for again.
    if (bgmIndex == currentIndex && source->isPlaying()) return;
    currentIndex = bgmIndex;
    // Stopping comes before the checks below, so a negative index or an empty entry ends the old
    // music.
    source->Stop();
    if (bgmIndex < 0) return;
    const auto index = static_cast<std::size_t>(bgmIndex);
    if (index >= clips.size() || clips[index] == nullptr) return;
    source->clip = clips[index];
    source->Play();
}

void FieldBGMSystem::StopBGM() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) return;
    source->Stop();
    source->clip = nullptr;
    currentIndex = -1;
}

}  // namespace game
