// Combat sounds on a fixed pool of sources.
#include "combat/combat_sound_manager.h"

#include <algorithm>
#include <fmt/format.h>

#include "combat/audio_manager.h"
#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/service.h"
#include "engine/world.h"

namespace game {

// Plays a combat sound in two steps: a public play call chooses a clip, then PlayClipAt takes a
// source, places and starts it, and launches a routine that hands it back after the clip's length.
// Sources move between two shared lists, free and playing, through TakeSource and ReturnSource.
// Awake has to run first, since it fills both the hero lookup and the pool; without sources the
// play calls end silently.
CombatSoundManager* CombatSoundManager::Instance() {
    return engine::Service<CombatSoundManager>::FindInScenes();
}

void CombatSoundManager::Awake() {
    if (!engine::Service<CombatSoundManager>::Register(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    setIndexById.clear();
    // try_emplace keeps the first set for a repeated id: ids 7, 9, 7 give 7 → 0 and 9 → 1. The
    // values are positions in heroSpecificSounds, so a later change to that list needs this map
    // rebuilt.
    for (std::size_t i = 0; i < heroSpecificSounds.size(); ++i) setIndexById.try_emplace(heroSpecificSounds[i].heroUniqueId, i);
    BuildSourcePool();
}

void CombatSoundManager::OnDestroy() { engine::Service<CombatSoundManager>::Release(*this); }

void CombatSoundManager::BuildSourcePool() {
    engine::AudioMixerGroupRef output = combatMixerGroup;
    // Read once, so a group assigned to the AudioManager later does not reach the sources already
    // made.
    if (AudioManager* audio = AudioManager::Instance(); audio != nullptr && audio->sfxGroup) output = audio->sfxGroup;
    for (int i = 0; i < audioSourcePoolSize; ++i) {
        engine::GameObject& object = engine::GameObject::Create(fmt::format("{}{}", kSourceObjectPrefix, i), &transform());
        auto& source = object.AddComponent<engine::AudioSource>();
        source.outputAudioMixerGroup = output;
        source.playOnAwake = false;
        source.spatialBlend = 1.0f;
        source.rolloffMode = engine::AudioRolloffMode::Linear;
        source.maxDistance = kMaxDistance;
        freeSources.emplace_back(&source);
    }
}

// The result points into heroSpecificSounds and holds only while that list is unchanged.
const HeroSpecificSoundSet* CombatSoundManager::SoundSetOf(int heroId) const {
    const auto it = setIndexById.find(heroId);
    return it != setIndexById.end() ? &heroSpecificSounds[it->second] : nullptr;
}

engine::AudioClipRef CombatSoundManager::Pick(const std::vector<engine::AudioClipRef>& clips) {
    if (clips.empty()) return nullptr;
    const int index = world().random().Range(0, static_cast<int>(clips.size()));
    // The clamp keeps the index inside the list even if a draw gave the upper bound: with 3 clips,
    // 3 would become 2.
    return clips[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(clips.size()) - 1))];
}

engine::AudioSource* CombatSoundManager::TakeSource() {
    engine::AudioSource* source = nullptr;
    // A reference whose source is gone reads as null; it is dropped here and the next one is
    // tried.
    while (source == nullptr && !freeSources.empty()) {
        source = freeSources.front().Get();
        freeSources.erase(freeSources.begin());
    }
    while (source == nullptr && !playingSources.empty()) {
        source = playingSources.front().Get();  // the one taken longest ago is cut off
        playingSources.erase(playingSources.begin());
        if (source != nullptr) source->Stop();
    }
    // Appending keeps the playing list in order of taking, which the cut-off above relies on: with
    // A then B playing, A is stopped and reused, and the list becomes B, A.
    if (source != nullptr) playingSources.emplace_back(source);
    return source;
}

void CombatSoundManager::PlayClipAt(const engine::AudioClipRef& clip, const engine::Vector3& position, float volume) {
    // Checked before TakeSource, so a missing clip never cuts off a sound that is playing.
    if (!clip) return;
    engine::AudioSource* source = TakeSource();
    if (source == nullptr) return;
    source->transform().SetPosition(position);
    source->clip = clip;
    source->volume = volume;
    source->Play();
    StartRoutine(ReleaseSourceAfterRoutine(source, clip->length));
}

engine::Routine CombatSoundManager::ReleaseSourceAfterRoutine(engine::Ref<engine::AudioSource> source, float seconds) {
    co_await engine::WaitSeconds(seconds);
    ReturnSource(source.Get());
}

void CombatSoundManager::ReturnSource(engine::AudioSource* source) {
    if (source == nullptr) return;
    const auto it = std::find_if(playingSources.begin(), playingSources.end(),
                                 [source](const engine::Ref<engine::AudioSource>& s) { return s.Get() == source; });
    // A source not in the playing list was already returned; going on would put it in the free
    // list twice.
    if (it == playingSources.end()) return;
    // By source: a source cut off and reused is returned by its earlier wait, though it may still
    // be playing its later clip.
    playingSources.erase(it);
    freeSources.emplace_back(source);
}

void CombatSoundManager::PlayAttackSound(const engine::Vector3& position, int heroId, bool isCritical) {
    engine::AudioClipRef clip;
    const HeroSpecificSoundSet* set = SoundSetOf(heroId);
    const std::vector<engine::AudioClipRef>* own =
        set != nullptr ? (isCritical ? &set->criticalAttackSounds : &set->attackSounds) : nullptr;
    // A critical attack of a hero with no critical sounds goes to the default criticals, not to
    // the hero's ordinary attack sounds.
    if (own != nullptr && !own->empty()) {
        clip = Pick(*own);
    } else {
        clip = Pick(isCritical ? defaultCriticalSounds : defaultAttackSounds);
    }
    PlayClipAt(clip, position, 1.0f);
}

void CombatSoundManager::PlayHitSound(const engine::Vector3& position, int attackerId, bool isCritical) {
    // Critical hits use the default list even when the attacker has its own set.
    if (isCritical) {
        PlayClipAt(Pick(defaultCriticalSounds), position, 1.0f);
        return;
    }
    const HeroSpecificSoundSet* set = SoundSetOf(attackerId);
    if (set != nullptr && !set->hitSounds.empty()) {
        PlayClipAt(Pick(set->hitSounds), position, kHeroHitVolume);
        return;
    }
    PlayClipAt(Pick(defaultHitSounds), position, 1.0f);
}

void CombatSoundManager::PlaySkillSound(int soundIndex, const engine::Vector3& position, float volume) {
    if (soundIndex < 0 || static_cast<std::size_t>(soundIndex) >= skillSounds.size()) return;
    PlayClipAt(skillSounds[static_cast<std::size_t>(soundIndex)], position, volume);
}

}  // namespace game
