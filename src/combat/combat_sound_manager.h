// The short combat sounds (attacks, hits, criticals, skills), played as 3D sounds at a world
// position on a fixed pool of audio sources made when the manager wakes: a hero's own sound set
// when it has one, else the default lists. When every source is busy the one taken longest ago
// is cut off and reused, so a new sound is never dropped and no source is made while playing.
// One per scene.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"

namespace game {

// One hero kind's own combat sounds (authored).
struct HeroSpecificSoundSet {
    int heroUniqueId = 0;  // the hero catalogue id
    std::string heroName;  // a label for the author
    std::vector<engine::AudioClipRef> attackSounds;
    std::vector<engine::AudioClipRef> criticalAttackSounds;
    std::vector<engine::AudioClipRef> hitSounds;
};

class CombatSoundManager : public engine::Component {
public:
    static constexpr float kMaxDistance = 50.0f;
    static constexpr float kHeroHitVolume = 0.8f;
    static constexpr const char* kSourceObjectPrefix = "CombatAudioSource_";

    CombatSoundManager() = default;

    // Authored. An empty list is a missing one; an entry may be a missing clip.
    engine::AudioMixerGroupRef combatMixerGroup;  // used when there is no AudioManager
    int audioSourcePoolSize = 20;
    std::vector<HeroSpecificSoundSet> heroSpecificSounds;
    std::vector<engine::AudioClipRef> defaultAttackSounds;
    std::vector<engine::AudioClipRef> defaultCriticalSounds;
    std::vector<engine::AudioClipRef> defaultHitSounds;
    std::vector<engine::AudioClipRef> skillSounds;  // by a skill's or set effect's sound index

    // The registered manager; when none is registered, the first one found (then registered).
    [[nodiscard]] static CombatSoundManager* Instance();

    // An attack by hero `heroId`.
    void PlayAttackSound(const engine::Vector3& position, int heroId, bool isCritical);
    // A hit landed by `attackerId` (a hero id; any other id falls back to the defaults).
    void PlayHitSound(const engine::Vector3& position, int attackerId, bool isCritical);
    // Skill sound `soundIndex` of `skillSounds`; callers pass volume 1.
    void PlaySkillSound(int soundIndex, const engine::Vector3& position, float volume);

    [[nodiscard]] int FreeSourceCount() const { return static_cast<int>(freeSources.size()); }
    [[nodiscard]] int PlayingSourceCount() const { return static_cast<int>(playingSources.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] const HeroSpecificSoundSet* SoundSetOf(int heroId) const;
    // A uniformly drawn entry; none for an empty list.
    [[nodiscard]] engine::AudioClipRef Pick(const std::vector<engine::AudioClipRef>& clips);
    void BuildSourcePool();
    engine::AudioSource* TakeSource();
    void PlayClipAt(const engine::AudioClipRef& clip, const engine::Vector3& position, float volume);
    engine::Routine ReleaseSourceAfterRoutine(engine::Ref<engine::AudioSource> source, float seconds);
    void ReturnSource(engine::AudioSource* source);

    std::unordered_map<int, std::size_t> setIndexById;
    // Queues, oldest first, of the few sources there are: vectors keep their room as sources come
    // and go, where a deque would take and free a block now and then.
    std::vector<engine::Ref<engine::AudioSource>> freeSources;
    std::vector<engine::Ref<engine::AudioSource>> playingSources;  // in the order they were taken
};

}  // namespace game
